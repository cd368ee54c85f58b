#include "stock/Templates.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "stock/StockText.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;
// Qt 6.4 looks attributes up by Latin-1 names.
using Latin1 = QLatin1StringView;

std::string Utf8(QStringView text) { return text.toString().toStdString(); }
std::string Utf8(Latin1 text) { return std::string(text.data(), static_cast<std::size_t>(text.size())); }

QString FileName(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// What a template file may hold. glabels-data's largest file is 94 KB, its longest tag under
// 300 bytes and its elements four deep.
constexpr qint64 kMostFileBytes = 32 * 1024 * 1024;
// The most bytes from one "<" to the next: a tag with its attributes, or the text after it.
// The XML reader then never holds more of the file than that at once in one of its strings.
constexpr qint64 kMostPieceBytes = 64 * 1024;
constexpr int kMostDepth = 16;
// The most templates of one file that are named as left out; the rest are counted.
constexpr std::size_t kMostMessagesPerFile = 20;

// A text of the file as a message says it back: its start, and "…" where it goes on.
std::string Echoed(QStringView text) {
  return EchoedText(Utf8(text.first(std::min<qsizetype>(text.size(), 4 * kMostEchoedCharacters))));
}

// Characters, not UTF-16 units: a character beyond the first plane is one.
std::size_t Characters(QStringView text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](QChar c) { return !c.isLowSurrogate(); }));
}

std::string NameKey(std::string_view brand, std::string_view part) {
  std::string key(brand);
  key += '\n';
  key += part;
  return key;
}

// The file's bytes, read up to the first thing that leaves it out: more than kMostFileBytes, or
// more than kMostPieceBytes from one "<" to the next (a huge attribute is refused after 64 KB
// of it has been read, never held whole). Gives why, or nothing.
std::optional<std::string> ReadBounded(QFile& file, QByteArray& bytes) {
  if (file.size() > kMostFileBytes) return "larger than 32 MB; the file is left out";
  bytes.reserve(static_cast<qsizetype>(file.size()));
  qint64 piece = 0;  // where the piece since the last "<" starts
  qint64 line = 1;   // the line of the byte being scanned
  qint64 pieceLine = 1;
  constexpr qint64 kChunk = 64 * 1024;
  while (true) {
    const qint64 start = bytes.size();
    bytes.resize(static_cast<qsizetype>(start + kChunk));
    const qint64 n = file.read(bytes.data() + start, kChunk);
    bytes.resize(static_cast<qsizetype>(start + std::max<qint64>(n, 0)));
    if (n < 0) return "could not be read: " + file.errorString().toStdString() + "; the file is left out";
    if (n == 0) return std::nullopt;
    if (bytes.size() > kMostFileBytes) return "larger than 32 MB; the file is left out";
    const char* p = bytes.constData() + start;
    const char* const end = bytes.constData() + bytes.size();
    while (p < end) {
      const char* lt = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
      const char* stop = lt != nullptr ? lt : end;
      const qint64 reach = (stop - bytes.constData()) - piece;
      if (reach > kMostPieceBytes) {
        const QString shown = QString::fromUtf8(bytes.constData() + piece, 4 * kMostEchoedCharacters);
        return "line " + std::to_string(pieceLine) + ": a tag or text longer than " +
               std::to_string(kMostPieceBytes / 1024) + " KB (\"" + Echoed(shown) + "\"); the file is left out";
      }
      line += std::count(p, stop, '\n');
      if (lt == nullptr) break;
      piece = lt - bytes.constData();
      pieceLine = line;
      p = lt + 1;
    }
  }
}

// Reads to the end of the element just begun, `depth` deep (the file's root is 1); elements
// nested deeper than kMostDepth end the reading with an error.
void SkipElement(QXmlStreamReader& xml, int depth) {
  const auto tooDeep = [&xml] { xml.raiseError(QStringLiteral("elements nested more than %1 deep").arg(kMostDepth)); };
  if (depth > kMostDepth) return tooDeep();
  for (int level = depth; level >= depth && !xml.atEnd();) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::StartElement && ++level > kMostDepth) return tooDeep();
    if (token == QXmlStreamReader::EndElement) --level;
  }
}

// Reads one template; what went wrong is kept in `wrong`, and the reading goes on to the
// element's end either way, so that the next template is read from its start.
class TemplateReading {
 public:
  // earlier: the products read before it in the file; byName: where each is in earlier, by
  // brand '\n' part (the last of a brand and part).
  TemplateReading(QXmlStreamReader& xml, const StockCatalogue& known, const std::vector<Product>& earlier,
                  const std::unordered_map<std::string, std::size_t>& byName)
      : xml_(xml), known_(known), earlier_(earlier), byName_(byName) {}

  std::optional<Product> Read() {
    const QXmlStreamAttributes a = xml_.attributes();
    product_.brand = Bounded(a, Latin1("brand"), kMostNameCharacters);
    product_.part = Bounded(a, Latin1("part"), kMostNameCharacters);
    // "_description" is the translatable form of the data's own templates.
    const Latin1 description(a.hasAttribute(Latin1("description")) ? "description" : "_description");
    product_.description = Bounded(a, description, kMostDescriptionCharacters);
    product_.stock = product_.part;
    if (product_.brand.empty() || product_.part.empty()) Wrong("a template needs a brand and a part");

    const bool clone = a.hasAttribute(Latin1("equiv"));
    if (clone) {
      Clone(Bounded(a, Latin1("equiv"), kMostNameCharacters));
    } else {
      ReadPaper(a);
    }
    bool labelRead = false;
    while (xml_.readNextStartElement()) {
      if (!clone && !labelRead && xml_.name().startsWith(u"Label-")) {
        ReadLabel();
        labelRead = true;
      } else {
        SkipElement(xml_, 3);
      }
    }
    if (!clone && !labelRead) Wrong("it has no label");
    if (!wrong_.empty()) return std::nullopt;
    return product_;
  }

  const std::string& Wrong() const { return wrong_; }

 private:
  void Wrong(std::string text) {
    if (wrong_.empty()) wrong_ = std::move(text);
  }

  // The attribute's value, where it has at most `most` characters; else nothing, and why.
  std::string Bounded(const QXmlStreamAttributes& a, Latin1 name, std::size_t most) {
    const QStringView value = a.value(name);
    if (Characters(value) <= most) return Utf8(value);
    Wrong("\"" + Utf8(name) + "\" has more than " + std::to_string(most) + " characters (\"" + Echoed(value) + "\")");
    return {};
  }

  void Clone(const std::string& equiv) {
    if (!wrong_.empty()) return;
    const Product* original = nullptr;
    if (const auto it = byName_.find(NameKey(product_.brand, equiv)); it != byName_.end()) {
      original = &earlier_[it->second];
    }
    if (original == nullptr) original = known_.Find(product_.brand, equiv);
    if (original == nullptr) {
      return Wrong("equiv \"" + EchoedText(equiv) + "\" names no template of " + EchoedText(product_.brand) +
                   " read before it");
    }
    Product clone = *original;
    clone.brand = product_.brand;
    clone.part = product_.part;
    if (!product_.description.empty()) clone.description = product_.description;
    product_ = std::move(clone);
  }

  void ReadPaper(const QXmlStreamAttributes& a) {
    const std::string size = Bounded(a, Latin1("size"), kMostNameCharacters);
    if (!wrong_.empty()) return;
    if (const PaperSize* paper = known_.FindPaper(size)) {
      product_.paper = {paper->id, paper->width, paper->height};
    } else if (a.hasAttribute(Latin1("width")) && a.hasAttribute(Latin1("height"))) {
      product_.paper.id.clear();
      ReadLength(a, Latin1("width"), product_.paper.width, true);
      ReadLength(a, Latin1("height"), product_.paper.height, true);
    } else {
      Wrong("paper \"" + EchoedText(size) + "\" is neither known nor given by its width and height");
    }
  }

  void ReadLength(const QXmlStreamAttributes& a, Latin1 name, Length& length, bool required) {
    if (!a.hasAttribute(name)) {
      if (required) Wrong("\"" + Utf8(name) + "\" is missing");
      return;
    }
    const std::optional<Length> read = ParseLength(a.value(name).toUtf8().toStdString());
    if (!read) return Wrong("\"" + Utf8(name) + "\" is no length: \"" + Echoed(a.value(name)) + "\"");
    length = *read;
  }

  void ReadCount(const QXmlStreamAttributes& a, Latin1 name, int& count) {
    bool ok = false;
    const QStringView text = a.value(name);
    const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    const int n = digits ? text.toInt(&ok) : 0;
    if (!ok || n < 1 || n > kMostLabelsPerLine) {
      return Wrong("\"" + Utf8(name) + "\" must be a count from 1 to " + std::to_string(kMostLabelsPerLine));
    }
    count = n;
  }

  void ReadLabel() {
    const QXmlStreamAttributes a = xml_.attributes();
    const QStringView kind = xml_.name();
    if (kind == u"Label-rectangle" || kind == u"Label-ellipse") {
      product_.shape = kind == u"Label-rectangle" ? LabelShape::Rectangle : LabelShape::Ellipse;
      ReadLength(a, Latin1("width"), product_.width, true);
      ReadLength(a, Latin1("height"), product_.height, true);
      if (product_.shape == LabelShape::Rectangle) ReadLength(a, Latin1("round"), product_.radius, false);
    } else if (kind == u"Label-round" || kind == u"Label-cd") {
      product_.shape = kind == u"Label-round" ? LabelShape::Round : LabelShape::Cd;
      ReadLength(a, Latin1("radius"), product_.radius, true);
      product_.width = product_.height = 2 * product_.radius;
      if (product_.shape == LabelShape::Cd) {
        ReadLength(a, Latin1("hole"), product_.hole, true);
        // A business-card cd is clipped to the width and height it gives.
        ReadLength(a, Latin1("width"), product_.width, false);
        ReadLength(a, Latin1("height"), product_.height, false);
      }
    } else {
      Wrong("unknown label " + Echoed(kind));
    }
    if (product_.width <= Length() || product_.height <= Length()) Wrong("the label has no size");

    while (xml_.readNextStartElement()) {
      if (xml_.name() == u"Layout" && product_.layouts.size() == kMostLayouts) {
        Wrong("the label has more than " + std::to_string(kMostLayouts) + " layouts");
      } else if (xml_.name() == u"Layout") {
        const QXmlStreamAttributes l = xml_.attributes();
        Layout layout;
        ReadCount(l, Latin1("nx"), layout.nx);
        ReadCount(l, Latin1("ny"), layout.ny);
        ReadLength(l, Latin1("x0"), layout.x0, false);
        ReadLength(l, Latin1("y0"), layout.y0, false);
        ReadLength(l, Latin1("dx"), layout.dx, false);
        ReadLength(l, Latin1("dy"), layout.dy, false);
        product_.layouts.push_back(layout);
      }
      SkipElement(xml_, 4);
    }
    if (product_.layouts.empty()) Wrong("the label has no layout");
  }

  QXmlStreamReader& xml_;
  const StockCatalogue& known_;
  const std::vector<Product>& earlier_;
  const std::unordered_map<std::string, std::size_t>& byName_;
  Product product_;
  std::string wrong_;
};

// What ReadTemplateFile would refuse, or nothing.
std::optional<std::string> Unreadable(const Product& p) {
  if (p.brand.empty() || p.part.empty()) return "a template needs a brand and a part";
  for (const std::string_view name :
       {std::string_view(p.brand), std::string_view(p.part), std::string_view(p.paper.id)}) {
    if (CharacterCount(name) > kMostNameCharacters)
      return "a brand, part or paper has more than " + std::to_string(kMostNameCharacters) + " characters";
  }
  if (CharacterCount(p.description) > kMostDescriptionCharacters)
    return "the description has more than " + std::to_string(kMostDescriptionCharacters) + " characters";
  if (p.layouts.empty()) return "the label has no layout";
  if (p.layouts.size() > kMostLayouts) return "the label has more than " + std::to_string(kMostLayouts) + " layouts";
  if (p.width <= Length() || p.height <= Length()) return "the label has no size";
  if ((p.shape == LabelShape::Round || p.shape == LabelShape::Cd) && p.radius <= Length())
    return "the label has no radius";
  if (p.paper.id.empty() && (p.paper.width <= Length() || p.paper.height <= Length())) return "the paper has no size";
  for (const Layout& l : p.layouts) {
    if (l.nx < 1 || l.ny < 1 || l.nx > kMostLabelsPerLine || l.ny > kMostLabelsPerLine)
      return "labels across and down must be from 1 to " + std::to_string(kMostLabelsPerLine);
  }
  return std::nullopt;
}

void WriteLength(QXmlStreamWriter& xml, const QString& name, Length length) {
  xml.writeAttribute(name, QString::fromStdString(FormatLength(length)));
}

void WriteTemplate(QXmlStreamWriter& xml, const Product& p) {
  xml.writeStartElement(QStringLiteral("Template"));
  xml.writeAttribute(QStringLiteral("brand"), QString::fromStdString(p.brand));
  xml.writeAttribute(QStringLiteral("part"), QString::fromStdString(p.part));
  // glabels-data's convention for a paper given by its size.
  xml.writeAttribute(QStringLiteral("size"),
                     p.paper.id.empty() ? QStringLiteral("Other") : QString::fromStdString(p.paper.id));
  if (p.paper.id.empty()) {
    WriteLength(xml, QStringLiteral("width"), p.paper.width);
    WriteLength(xml, QStringLiteral("height"), p.paper.height);
  }
  xml.writeAttribute(QStringLiteral("description"), QString::fromStdString(p.description));
  xml.writeEmptyElement(QStringLiteral("Meta"));
  xml.writeAttribute(QStringLiteral("category"), QStringLiteral("label"));

  switch (p.shape) {
    case LabelShape::Rectangle:
    case LabelShape::Ellipse:
      xml.writeStartElement(p.shape == LabelShape::Rectangle ? QStringLiteral("Label-rectangle")
                                                             : QStringLiteral("Label-ellipse"));
      xml.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
      WriteLength(xml, QStringLiteral("width"), p.width);
      WriteLength(xml, QStringLiteral("height"), p.height);
      if (p.shape == LabelShape::Rectangle) WriteLength(xml, QStringLiteral("round"), p.radius);
      break;
    case LabelShape::Round:
    case LabelShape::Cd:
      xml.writeStartElement(p.shape == LabelShape::Round ? QStringLiteral("Label-round") : QStringLiteral("Label-cd"));
      xml.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
      WriteLength(xml, QStringLiteral("radius"), p.radius);
      if (p.shape == LabelShape::Cd) {
        WriteLength(xml, QStringLiteral("hole"), p.hole);
        if (p.width != 2 * p.radius) WriteLength(xml, QStringLiteral("width"), p.width);
        if (p.height != 2 * p.radius) WriteLength(xml, QStringLiteral("height"), p.height);
      }
      break;
  }
  for (const Layout& l : p.layouts) {
    xml.writeEmptyElement(QStringLiteral("Layout"));
    xml.writeAttribute(QStringLiteral("nx"), QString::number(l.nx));
    xml.writeAttribute(QStringLiteral("ny"), QString::number(l.ny));
    WriteLength(xml, QStringLiteral("x0"), l.x0);
    WriteLength(xml, QStringLiteral("y0"), l.y0);
    WriteLength(xml, QStringLiteral("dx"), l.dx);
    WriteLength(xml, QStringLiteral("dy"), l.dy);
  }
  xml.writeEndElement();  // the label
  xml.writeEndElement();  // Template
}

std::string FileNamePart(std::string_view part) {
  std::string name;
  for (char c : part) {
    const bool plain =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    name += plain ? c : '_';
  }
  // Never a hidden file, nor "." or "..".
  if (name.empty() || name[0] == '.') name.insert(0, "_");
  return name;
}

}  // namespace

std::vector<Product> ReadTemplateFile(const std::string& path, const StockCatalogue& known,
                                      std::vector<std::string>& messages) {
  QFile file(FileName(path));
  if (!file.open(QIODevice::ReadOnly)) {
    messages.push_back(path + ": could not be read: " + file.errorString().toStdString());
    return {};
  }
  QByteArray bytes;
  if (const std::optional<std::string> wrong = ReadBounded(file, bytes)) {
    messages.push_back(path + ": " + *wrong);
    return {};
  }
  file.close();
  // Read from the bytes screened, a block at a time.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QXmlStreamReader xml(&buffer);
  std::vector<Product> products;
  std::unordered_map<std::string, std::size_t> byName;  // brand '\n' part: where in products
  std::vector<std::string> left;
  std::size_t leftUnnamed = 0;
  const std::string notTemplates = path + ": not a template file (no Glabels-templates element); left out";
  const bool root = xml.readNextStartElement();
  if (root) {
    if (xml.name() != u"Glabels-templates") {
      messages.push_back(notTemplates);
      return {};
    }
    while (xml.readNextStartElement()) {
      if (xml.name() != u"Template") {
        SkipElement(xml, 2);
        continue;
      }
      const std::string name =
          Echoed(xml.attributes().value(Latin1("brand"))) + " " + Echoed(xml.attributes().value(Latin1("part")));
      TemplateReading reading(xml, known, products, byName);
      if (std::optional<Product> product = reading.Read()) {
        product->file = path;
        byName[NameKey(product->brand, product->part)] = products.size();
        products.push_back(std::move(*product));
      } else if (left.size() < kMostMessagesPerFile) {
        left.push_back(path + ": template " + name + ": " + reading.Wrong() + "; left out");
      } else {
        ++leftUnnamed;
      }
    }
  }
  // The whole document must be well-formed, to its last byte.
  while (!xml.atEnd()) xml.readNext();
  if (xml.hasError()) {
    messages.push_back(path + ": line " + std::to_string(xml.lineNumber()) + ": " +
                       EchoedText(xml.errorString().toStdString(), 4 * kMostEchoedCharacters) +
                       "; the file is left out");
    return {};
  }
  if (!root) {
    messages.push_back(notTemplates);
    return {};
  }
  messages.insert(messages.end(), left.begin(), left.end());
  if (leftUnnamed > 0) {
    messages.push_back(path + ": " + std::to_string(leftUnnamed) + " more templates that cannot be used; left out");
  }
  return products;
}

std::vector<std::string> UserTemplateFolders() {
  const char* home = std::getenv("HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const bool hasHome = home != nullptr && home[0] == '/';
  std::vector<std::string> folders;
  // A relative XDG_CONFIG_HOME is to be ignored, as the XDG base directories say.
  if (config != nullptr && config[0] == '/') {
    folders.push_back((fs::path(config) / "libglabels" / "templates").string());
  } else if (hasHome) {
    folders.push_back((fs::path(home) / ".config" / "libglabels" / "templates").string());
  }
  if (hasHome) folders.push_back((fs::path(home) / ".glabels").string());
  return folders;
}

std::vector<std::string> LoadUserTemplates(StockCatalogue& catalogue, const std::vector<std::string>& folders) {
  std::vector<std::string> messages;
  for (const std::string& folder : folders) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) continue;
    std::vector<std::string> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code typeError;
      if (it->path().extension() == ".template" && it->is_regular_file(typeError)) files.push_back(it->path().string());
    }
    if (ec) messages.push_back(folder + ": could not be read: " + ec.message());
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
      for (Product& product : ReadTemplateFile(file, catalogue, messages)) catalogue.Add(std::move(product));
    }
  }
  return messages;
}

MaybeProblem WriteTemplateFile(const Product& product, const std::string& path) {
  if (const std::optional<std::string> wrong = Unreadable(product)) {
    return Problem{Problem::Reason::Output, path + " was not written: " + *wrong};
  }
  QSaveFile file(FileName(path));
  if (!file.open(QIODevice::WriteOnly)) {
    return Problem{Problem::Reason::Output, path + " could not be written: " + file.errorString().toStdString()};
  }
  QXmlStreamWriter xml(&file);
  xml.setAutoFormatting(true);
  xml.setAutoFormattingIndent(2);
  xml.writeStartDocument();
  xml.writeStartElement(QStringLiteral("Glabels-templates"));
  WriteTemplate(xml, product);
  xml.writeEndDocument();
  if (xml.hasError() || !file.commit()) {
    return Problem{Problem::Reason::Output, path + " could not be written: " + file.errorString().toStdString()};
  }
  return std::nullopt;
}

MaybeProblem SaveUserStock(const Product& product, std::string& path) {
  const std::vector<std::string> folders = UserTemplateFolders();
  if (folders.empty()) {
    return Problem{Problem::Reason::Output, "the user's stock has no folder: HOME is not set"};
  }
  std::error_code ec;
  fs::create_directories(folders.front(), ec);
  if (ec) return Problem{Problem::Reason::Output, folders.front() + " could not be made: " + ec.message()};
  path = (fs::path(folders.front()) / ("User-" + FileNamePart(product.part) + ".template")).string();
  return WriteTemplateFile(product, path);
}

}  // namespace tagwright
