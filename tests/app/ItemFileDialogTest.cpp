// The item window's file dialogs, offscreen, in a folder of the test's own: the item lists they
// offer, and the settings file they never offer nor take.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "BoxWatcher.h"
#include "TestFolder.h"
#include "app/ItemFileDialog.h"

namespace tagwright {
namespace {

namespace fs = std::filesystem;
using testing::BoxWatcher;

// A file's name typed into the dialog, and its Open or Save button pressed, as the operator does.
void TypeAndPress(QFileDialog& dialog, const QString& name) {
  auto* typed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(typed, nullptr);
  typed->setText(name);
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  for (QAbstractButton* button : buttons->buttons())
    if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
      EXPECT_TRUE(button->isEnabled()) << name.toStdString();
      return button->click();
    }
  ADD_FAILURE() << "no Open or Save button";
}

class ItemFileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Folder("shop");
    for (const char* name :
         {"items.csv", "shelf.txt", "till.tsv", "VomoSett.txt", "VOMOSETT.TXT", "photo.png", "items.sqlite"})
      dir.Write(name, "barcode\n1\n");
  }

  // Runs ask with the dialog shown in the test's folder; operate gets it once the folder is
  // listed, with the names of the files it offers there.
  QString WithDialog(const std::function<QString(QWidget*)>& ask,
                     const std::function<void(QFileDialog&, const QStringList&)>& operate) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* files = dialog->findChild<QFileSystemModel*>();
      ASSERT_NE(files, nullptr);
      const QString folder = QString::fromStdString(dir.Root().string());
      bool listed = false;
      QObject::connect(files, &QFileSystemModel::directoryLoaded,
                       [&](const QString& loaded) { listed = listed || loaded == folder; });
      dialog->setDirectory(folder);
      QElapsedTimer waited;
      waited.start();
      while (waited.elapsed() < 5000 && !listed) QApplication::processEvents();
      QApplication::processEvents();
      // What the dialog's views show: the entries its filter lets through, of its name filter.
      const QAbstractProxyModel* shown = dialog->proxyModel();
      ASSERT_NE(shown, nullptr);
      const QModelIndex root = shown->mapFromSource(files->index(folder));
      QStringList offered;
      for (int row = 0; row < shown->rowCount(root); ++row) {
        const QModelIndex index = shown->index(row, 0, root);
        if (shown->flags(index).testFlag(Qt::ItemIsEnabled) && !files->isDir(shown->mapToSource(index)))
          offered << shown->data(index).toString();
      }
      offered.sort();
      ran = true;
      operate(*dialog, offered);
      if (dialog->isVisible()) dialog->reject();
    });
    const QString chosen = ask(nullptr);
    EXPECT_TRUE(ran);
    return chosen;
  }

  testing::TestFolder dir{"file-dialog"};
};

// Both offer the item lists, and refuse the settings file with why where its name is typed (an
// export would write over it); the dialog stays for another name.
TEST_F(ItemFileDialogTest, ItemListsAreOfferedAndNeverTheSettingsFile) {
  const struct {
    QString (*ask)(QWidget*);
    const char* settingsFile;  // as the operator types it
    const char* then;
  } cases[] = {{AskItemFileToImport, "VomoSett.txt", "shelf.txt"}, {AskItemFileToExport, "vomosett.txt", "new.csv"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.then);
    BoxWatcher boxes;
    const QString chosen = WithDialog(c.ask, [&](QFileDialog& dialog, const QStringList& offered) {
      EXPECT_EQ(offered, (QStringList{"items.csv", "shelf.txt", "till.tsv"}));
      TypeAndPress(dialog, QString::fromLatin1(c.settingsFile));
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Warning);
      EXPECT_EQ(boxes.shown[0].text, QString::fromLatin1(c.settingsFile) +
                                         QStringLiteral(" is the main window's settings file, not an item list."));
      EXPECT_TRUE(dialog.isVisible());
      TypeAndPress(dialog, QString::fromLatin1(c.then));
    });
    EXPECT_EQ(chosen, QString::fromStdString((dir / c.then).string()));
  }
}

}  // namespace
}  // namespace tagwright
