#include "app/ItemFileDialog.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

namespace tagwright {
namespace {

constexpr const char* kListFiles = "Item lists (*.csv *.txt);;All files (*)";

// Icons and types told by a file's name, never by its content.
class NameOnlyIcons : public QFileIconProvider {
 public:
  QIcon icon(const QFileInfo& info) const override {
    return QFileIconProvider::icon(info.isDir() ? QFileIconProvider::Folder : QFileIconProvider::File);
  }
  QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
  QString type(const QFileInfo& info) const override {
    if (info.isDir()) return QStringLiteral("Folder");
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return mime.isDefault() ? QStringLiteral("File") : mime.comment();
  }
};

QString Ask(QWidget* parent, const QString& caption, QFileDialog::AcceptMode mode, const QString& name) {
  NameOnlyIcons icons;
  QFileDialog dialog(parent, caption, {}, QString::fromLatin1(kListFiles));
  dialog.setObjectName(QStringLiteral("ItemFileDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
  dialog.setIconProvider(&icons);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!name.isEmpty()) dialog.selectFile(name);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

QString AskItemFileToImport(QWidget* parent) {
  return Ask(parent, QStringLiteral("Import Items"), QFileDialog::AcceptOpen, {});
}

QString AskItemFileToExport(QWidget* parent) {
  return Ask(parent, QStringLiteral("Export Items"), QFileDialog::AcceptSave, QStringLiteral("items.csv"));
}

}  // namespace tagwright
