#include "stock/Templates.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tagwright {
namespace {

namespace fs = std::filesystem;
// Qt 6.4 looks attributes up by Latin-1 names.
using Latin1 = QLatin1StringView;

std::string Utf8(QStringView text) { return text.toString().toStdString(); }
std::string Utf8(Latin1 text) { return std::string(text.data(), static_cast<std::size_t>(text.size())); }

QString FileName(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// Reads one template; what went wrong is kept in `wrong`, and the reading goes on to the
// element's end either way, so that the next template is read from its start.
class TemplateReading {
 public:
  TemplateReading(QXmlStreamReader& xml, const StockCatalogue& known, const std::vector<Product>& earlier)
      : xml_(xml), known_(known), earlier_(earlier) {}

  std::optional<Product> Read() {
    const QXmlStreamAttributes a = xml_.attributes();
    product_.brand = Utf8(a.value(Latin1("brand")));
    product_.part = Utf8(a.value(Latin1("part")));
    // "_description" is the translatable form of the data's own templates.
    const Latin1 description(a.hasAttribute(Latin1("description")) ? "description" : "_description");
    product_.description = Utf8(a.value(description));
    product_.stock = product_.part;
    if (product_.brand.empty() || product_.part.empty()) Wrong("a template needs a brand and a part");

    const bool clone = a.hasAttribute(Latin1("equiv"));
    if (clone) {
      Clone(Utf8(a.value(Latin1("equiv"))));
    } else {
      ReadPaper(a);
    }
    bool labelRead = false;
    while (xml_.readNextStartElement()) {
      if (!clone && !labelRead && xml_.name().startsWith(u"Label-")) {
        ReadLabel();
        labelRead = true;
      } else {
        xml_.skipCurrentElement();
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

  void Clone(const std::string& equiv) {
    const Product* original = nullptr;
    for (const Product& p : earlier_) {
      if (p.brand == product_.brand && p.part == equiv) original = &p;
    }
    if (original == nullptr) original = known_.Find(product_.brand, equiv);
    if (original == nullptr)
      return Wrong("equiv \"" + equiv + "\" names no template of " + product_.brand + " read before it");
    Product clone = *original;
    clone.brand = product_.brand;
    clone.part = product_.part;
    if (!product_.description.empty()) clone.description = product_.description;
    product_ = std::move(clone);
  }

  void ReadPaper(const QXmlStreamAttributes& a) {
    const std::string size = Utf8(a.value(Latin1("size")));
    if (const PaperSize* paper = known_.FindPaper(size)) {
      product_.paper = {paper->id, paper->width, paper->height};
    } else if (a.hasAttribute(Latin1("width")) && a.hasAttribute(Latin1("height"))) {
      product_.paper.id.clear();
      ReadLength(a, Latin1("width"), product_.paper.width, true);
      ReadLength(a, Latin1("height"), product_.paper.height, true);
    } else {
      Wrong("paper \"" + size + "\" is neither known nor given by its width and height");
    }
  }

  void ReadLength(const QXmlStreamAttributes& a, Latin1 name, Length& length, bool required) {
    if (!a.hasAttribute(name)) {
      if (required) Wrong("\"" + Utf8(name) + "\" is missing");
      return;
    }
    const std::optional<Length> read = ParseLength(a.value(name).toUtf8().toStdString());
    if (!read) return Wrong("\"" + Utf8(name) + "\" is no length: \"" + Utf8(a.value(name)) + "\"");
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
      Wrong("unknown label " + Utf8(kind));
    }
    if (product_.width <= Length() || product_.height <= Length()) Wrong("the label has no size");

    while (xml_.readNextStartElement()) {
      if (xml_.name() == u"Layout") {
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
      xml_.skipCurrentElement();
    }
    if (product_.layouts.empty()) Wrong("the label has no layout");
  }

  QXmlStreamReader& xml_;
  const StockCatalogue& known_;
  const std::vector<Product>& earlier_;
  Product product_;
  std::string wrong_;
};

// What ReadTemplateFile would refuse, or nothing.
std::optional<std::string> Unreadable(const Product& p) {
  if (p.brand.empty() || p.part.empty()) return "a template needs a brand and a part";
  if (p.layouts.empty()) return "the label has no layout";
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
  QXmlStreamReader xml(&file);
  std::vector<Product> products;
  std::vector<std::string> left;
  const std::string notTemplates = path + ": not a template file (no Glabels-templates element); left out";
  const bool root = xml.readNextStartElement();
  if (root) {
    if (xml.name() != u"Glabels-templates") {
      messages.push_back(notTemplates);
      return {};
    }
    while (xml.readNextStartElement()) {
      if (xml.name() != u"Template") {
        xml.skipCurrentElement();
        continue;
      }
      const std::string name =
          Utf8(xml.attributes().value(Latin1("brand"))) + " " + Utf8(xml.attributes().value(Latin1("part")));
      TemplateReading reading(xml, known, products);
      if (std::optional<Product> product = reading.Read()) {
        product->file = path;
        products.push_back(std::move(*product));
      } else {
        left.push_back(path + ": template " + name + ": " + reading.Wrong() + "; left out");
      }
    }
  }
  // The whole document must be well-formed, to its last byte.
  while (!xml.atEnd()) xml.readNext();
  if (xml.hasError()) {
    messages.push_back(path + ": line " + std::to_string(xml.lineNumber()) + ": " + xml.errorString().toStdString() +
                       "; the file is left out");
    return {};
  }
  if (!root) {
    messages.push_back(notTemplates);
    return {};
  }
  messages.insert(messages.end(), left.begin(), left.end());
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
