#include "app/PrinterWindow.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tagwright {

struct PrinterAnswer {
  std::vector<PrinterQueue> queues;
  std::string listProblem;  // "" when the list was read
  int chosenRow = 0;        // the saved choice's row: 0 the default printer, n the list's queue n - 1
  std::string missing;      // a saved choice that the list does not hold
  PrinterPage page;         // the chosen printer's paper, unless
  std::string pageProblem;  // it could not be asked
};

namespace {

// What the summary says while the print server's answer is on its way.
const char* const kAsking = "asking the print server…";

// The queue of a row of the list: "" for the default printer.
std::string QueueOfRow(const std::vector<PrinterQueue>& queues, int row) {
  return row == 0 ? std::string() : queues[static_cast<std::size_t>(row) - 1].name;
}

// The paper of a queue ("" the default one), or why it cannot be asked. A server that gave no
// list is not asked again: it would only make the operator wait.
std::string AskPaper(const std::string& listProblem, const std::string& queue, PrinterPage& page) {
  if (!listProblem.empty()) return listProblem;
  if (MaybeProblem problem = QueryPrinterPage(queue, page)) return problem->text;
  return {};
}

// The list, the saved choice looked up in it, and the chosen printer's paper. Touches nothing of
// the window, so that a thread of its own may ask.
PrinterAnswer Ask(const std::string& saved) {
  PrinterAnswer answer;
  if (MaybeProblem problem = ListPrinters(answer.queues)) answer.listProblem = problem->text;
  for (std::size_t i = 0; i < answer.queues.size(); ++i)
    if (answer.queues[i].name == saved) answer.chosenRow = static_cast<int>(i) + 1;
  if (!saved.empty() && answer.chosenRow == 0) answer.missing = saved;
  answer.pageProblem = AskPaper(answer.listProblem, QueueOfRow(answer.queues, answer.chosenRow), answer.page);
  return answer;
}

QString S(const std::string& text) { return QString::fromStdString(text); }

QString StateWords(PrinterQueue::State state) {
  switch (state) {
    case PrinterQueue::State::Ready: return QStringLiteral("ready");
    case PrinterQueue::State::Stopped: return QStringLiteral("stopped");
    case PrinterQueue::State::NotAccepting: return QStringLiteral("not accepting jobs");
  }
  return {};
}

QString Millimetres(double mm) { return QString::number(mm, 'g', 4); }

QDoubleSpinBox* CalibrationField(const char* name, double least, double most, double neutral, const char* suffix,
                                 QWidget* parent) {
  auto* field = new QDoubleSpinBox(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setRange(least, most);
  field->setDecimals(1);
  field->setSingleStep(0.1);
  field->setValue(neutral);
  field->setSuffix(QString::fromLatin1(suffix));
  return field;
}

}  // namespace

QStringList PrinterSummary(const PrinterPage& page, bool isDefault, const std::string& missing) {
  QString printer = QStringLiteral("Printer: ") + S(page.queue);
  if (isDefault) printer += QStringLiteral(", the default");
  if (!missing.empty()) printer += QStringLiteral(" (%1 is gone)").arg(S(missing));
  return {printer, PaperText(page), QStringLiteral("%1 dpi").arg(page.dotsPerInch)};
}

QString PaperName(const std::string& media) {
  const std::size_t start = media.find('_');
  const std::size_t end = start == std::string::npos ? start : media.find('_', start + 1);
  if (end == std::string::npos || end == start + 1) return S(media);
  QString name = S(media.substr(start + 1, end - start - 1));
  name[0] = name[0].toUpper();
  return name;
}

QString PaperText(const PrinterPage& page) {
  return QStringLiteral("%1, %2 × %3 mm")
      .arg(PaperName(page.media), Millimetres(page.paperMillimetres.width()),
           Millimetres(page.paperMillimetres.height()));
}

QStringList PrinterSummary(const std::string& queue, const std::string& problem) {
  return {QStringLiteral("Printer: ") + (queue.empty() ? QStringLiteral("the default printer") : S(queue)), S(problem)};
}

PrinterWindow::PrinterWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PrinterWindow"));
  setWindowTitle(QStringLiteral("Printer"));

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("Printers"));
  list_->setHeaderLabels({QStringLiteral("Printer"), QStringLiteral("State"), QStringLiteral("System default"),
                          QStringLiteral("Description")});
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item != nullptr) Choose(list_->indexOfTopLevelItem(item));
  });

  where_ = new QLabel(this);
  where_->setObjectName(QStringLiteral("Where"));
  where_->setWordWrap(true);

  auto* calibration = new QGroupBox(QStringLiteral("Calibration of this printer"), this);
  calibration->setObjectName(QStringLiteral("Calibration"));
  constexpr double kOffset = kMostCalibrationOffsetMillimetres;
  offsetX_ = CalibrationField("OffsetX", -kOffset, kOffset, 0, " mm", calibration);
  offsetY_ = CalibrationField("OffsetY", -kOffset, kOffset, 0, " mm", calibration);
  scaleX_ =
      CalibrationField("ScaleX", kLeastCalibrationScalePercent, kMostCalibrationScalePercent, 100, " %", calibration);
  scaleY_ =
      CalibrationField("ScaleY", kLeastCalibrationScalePercent, kMostCalibrationScalePercent, 100, " %", calibration);
  auto* fields = new QFormLayout(calibration);
  fields->addRow(QStringLiteral("Move across (right is +)"), offsetX_);
  fields->addRow(QStringLiteral("Move down (down is +)"), offsetY_);
  fields->addRow(QStringLiteral("Stretch across"), scaleX_);
  fields->addRow(QStringLiteral("Stretch down"), scaleY_);
  auto* calibrate = new QPushButton(QStringLiteral("Print &calibration page"), calibration);
  calibrate->setObjectName(QStringLiteral("CalibrationPage"));
  fields->addRow(calibrate);
  for (QDoubleSpinBox* field : {offsetX_, offsetY_, scaleX_, scaleY_})
    connect(field, &QDoubleSpinBox::valueChanged, this, &PrinterWindow::SaveCalibrationFields);
  connect(calibrate, &QPushButton::clicked, this, &PrinterWindow::CalibrationPageRequested);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* refresh = buttons->addButton(QStringLiteral("&Refresh"), QDialogButtonBox::ActionRole);
  refresh->setObjectName(QStringLiteral("Refresh"));
  QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
  close->setObjectName(QStringLiteral("Close"));
  connect(refresh, &QPushButton::clicked, this, &PrinterWindow::Refresh);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Print prints on the printer chosen here:"), this));
  layout->addWidget(list_);
  layout->addWidget(where_);
  layout->addWidget(calibration);
  layout->addWidget(buttons);
  resize(560, 420);

  AskInBackground();
}

PrinterWindow::~PrinterWindow() {
  if (asker_) asker_->wait();
}

void PrinterWindow::AskInBackground() {
  awaitedChoice_ = SavedPrinterChoice();
  auto answer = std::make_shared<PrinterAnswer>();
  awaited_ = answer;
  summary_ = PrinterSummary(awaitedChoice_, kAsking);
  where_->setText(summary_.join(QStringLiteral(" — ")));
  FillList();
  findChild<QGroupBox*>(QStringLiteral("Calibration"))->setEnabled(false);
  asker_.reset(QThread::create([this, answer, saved = awaitedChoice_, server = PrintServerOfThread()] {
    server.UseHere();
    *answer = Ask(saved);
    // Shown on the window's thread. A window that goes first waits for this thread in its
    // destructor, and what was posted to it goes with it.
    QMetaObject::invokeMethod(
        this,
        [this, answer] {
          if (awaited_ == answer) Settle();  // else Settle took it already
        },
        Qt::QueuedConnection);
  }));
  asker_->start();
}

bool PrinterWindow::Settle() {
  if (!awaited_) return false;
  asker_->wait();
  asker_.reset();
  const std::shared_ptr<PrinterAnswer> answer = std::move(awaited_);
  awaited_.reset();
  Show(*answer);
  return true;
}

std::string PrinterWindow::ChosenQueue() const {
  // Without a choice saved, the default printer prints, whatever the answer will be.
  if (Asking() && !awaitedChoice_.empty()) const_cast<PrinterWindow*>(this)->Settle();
  return QueueOfRow(queues_, chosenRow_);
}

void PrinterWindow::Refresh() {
  if (Settle()) return;
  Show(Ask(SavedPrinterChoice()));
}

void PrinterWindow::Show(const PrinterAnswer& answer) {
  queues_ = answer.queues;
  listProblem_ = answer.listProblem;
  chosenRow_ = answer.chosenRow;
  missing_ = answer.missing;
  FillList();
  ShowChoice(answer.page, answer.pageProblem);
}

void PrinterWindow::Choose(int row) {
  Settle();
  if (row < 0 || row > static_cast<int>(queues_.size())) return;
  chosenRow_ = row;
  missing_.clear();
  SavePrinterChoice(row == 0 ? std::string() : queues_[static_cast<std::size_t>(row) - 1].name);
  ShowChoice();
  emit PrinterChosen();
}

void PrinterWindow::FillList() {
  const QSignalBlocker quiet(list_);
  list_->clear();
  std::string defaultQueue;
  PrinterQueue::State defaultState = PrinterQueue::State::Ready;
  for (const PrinterQueue& q : queues_) {
    if (!q.isDefault) continue;
    defaultQueue = q.name;
    defaultState = q.state;
  }
  auto* first = new QTreeWidgetItem(list_);
  first->setText(0, QStringLiteral("The default printer"));
  if (!defaultQueue.empty()) {
    first->setText(1, StateWords(defaultState));
    first->setText(3, QStringLiteral("now %1").arg(S(defaultQueue)));
  }
  for (const PrinterQueue& q : queues_) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, S(q.name));
    item->setText(1, StateWords(q.state));
    item->setText(2, q.isDefault ? QStringLiteral("yes") : QString());
    item->setText(3, S(q.description));
  }
}

void PrinterWindow::ShowChoice() {
  PrinterPage page;
  const std::string problem = AskPaper(listProblem_, QueueOfRow(queues_, chosenRow_), page);
  ShowChoice(page, problem);
}

void PrinterWindow::ShowChoice(const PrinterPage& page, const std::string& problem) {
  const std::string queue = QueueOfRow(queues_, chosenRow_);
  {
    const QSignalBlocker quiet(list_);
    list_->setCurrentItem(list_->topLevelItem(chosenRow_));
  }
  summary_ = problem.empty() ? PrinterSummary(page, queue.empty(), missing_) : PrinterSummary(queue, problem);
  where_->setText(summary_.join(QStringLiteral(" — ")));

  // Without a printer to keep them for, the calibration fields wait for one.
  findChild<QGroupBox*>(QStringLiteral("Calibration"))->setEnabled(!CalibratedQueue().empty());
  const Calibration c = SavedCalibration(CalibratedQueue());
  const std::pair<QDoubleSpinBox*, double> values[] = {{offsetX_, c.offsetXMillimetres},
                                                       {offsetY_, c.offsetYMillimetres},
                                                       {scaleX_, c.scaleXPercent},
                                                       {scaleY_, c.scaleYPercent}};
  for (const auto& [field, value] : values) {
    const QSignalBlocker quiet(field);
    field->setValue(value);
  }
  emit ChoiceChanged();
}

std::string PrinterWindow::CalibratedQueue() const {
  if (chosenRow_ > 0) return queues_[static_cast<std::size_t>(chosenRow_) - 1].name;
  for (const PrinterQueue& q : queues_)
    if (q.isDefault) return q.name;
  return {};
}

void PrinterWindow::SaveCalibrationFields() {
  SaveCalibration(CalibratedQueue(), {offsetX_->value(), offsetY_->value(), scaleX_->value(), scaleY_->value(), {}});
}

void PrinterWindow::Printed(const PrinterPage& page, const std::string& fallback) {
  if (!fallback.empty()) {
    Refresh();
    return;
  }
  summary_ = PrinterSummary(page, ChosenQueue().empty(), missing_);
  where_->setText(summary_.join(QStringLiteral(" — ")));
  emit ChoiceChanged();
}

}  // namespace tagwright
