#include "app/ItemFileDialog.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QSortFilterProxyModel>

#include "settings/SettingsFile.h"

namespace tagwright {
namespace {

constexpr const char* kListFiles = "Item lists (*.csv *.txt *.tsv);;All files (*)";

// The main window's settings file ends in .txt as many item lists do, and is none.
bool IsSettingsFile(const QString& name) {
  return name.compare(QString::fromUtf8(kSettingsFileName.data(), static_cast<qsizetype>(kSettingsFileName.size())),
                      Qt::CaseInsensitive) == 0;
}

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

// The folder's entries but the settings file, by name.
class WithoutSettingsFile : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr) return true;
    const QModelIndex index = files->index(row, 0, parent);
    return files->isDir(index) || !IsSettingsFile(files->fileName(index));
  }
};

// A settings file named by the operator is refused with why, and the dialog stays.
class ItemFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  void accept() override {
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && IsSettingsFile(QFileInfo(files.front()).fileName())) {
      QMessageBox::warning(this, windowTitle(),
                           QStringLiteral("%1 is the main window's settings file, not an item list.")
                               .arg(QFileInfo(files.front()).fileName()),
                           QMessageBox::Ok);
      return;
    }
    QFileDialog::accept();
  }
};

QString Ask(QWidget* parent, const QString& caption, QFileDialog::AcceptMode mode, const QString& name) {
  NameOnlyIcons icons;
  ItemFileDialog dialog(parent, caption, {}, QString::fromLatin1(kListFiles));
  dialog.setObjectName(QStringLiteral("ItemFileDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
  dialog.setIconProvider(&icons);
  dialog.setProxyModel(new WithoutSettingsFile(&dialog));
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
