/*
 * Asks for the source, markets and options of an update in one modal dialog and passes them
 * through the caller's UpdateChoice. The stored source fills the choice, the widgets are built
 * from it, and allowUpdate then keeps their enabled states in step with what is entered. Accepting
 * copies the widgets back into the choice and stores the source for next time. Cancelling returns
 * false and stores nothing, but the choice keeps what was read from the settings.
 */
#include "platform/qt/QtUpdateView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <functional>

#include "platform/qt/TickedMarkets.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// QSettings cannot be copied; the returned temporary is built directly in the caller's variable.
QSettings Settings() { return QSettings(QStringLiteral("orvant"), QStringLiteral("ORVANT")); }

// The same keys serve reading and writing; with a changed key, the value stored under the old one
// is no longer found.
const QString kKind = QStringLiteral("update/fromFolder");
const QString kFolder = QStringLiteral("update/folder");
const QString kAddress = QStringLiteral("update/address");

}  // namespace

bool QtChooseUpdate(QWidget* owner, UpdateChoice& choice) {
  {
    const QSettings settings = Settings();
    // The stored kind of source wins over the caller's, which is just the default. For the folder
    // and the address it is the other way round: the stored text is used only where the caller
    // gave none.
    choice.fromFolder = settings.value(kKind, choice.fromFolder).toBool();
    if (choice.folder.empty()) choice.folder = settings.value(kFolder).toString().toStdString();
    if (choice.addressTemplate.empty()) choice.addressTemplate = settings.value(kAddress).toString().toStdString();
  }
  QDialog dialog(owner);
  dialog.setWindowTitle(QStringLiteral("Update Markets"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("New bars from:"), &dialog));
  auto* fromFolder = new QRadioButton(QStringLiteral("A folder of CSV exports (NAME.csv for NAME.DAT)"), &dialog);
  fromFolder->setObjectName(QStringLiteral("fromFolder"));
  layout->addWidget(fromFolder);
  auto* folderRow = new QHBoxLayout;
  auto* folder = new QLineEdit(Q(choice.folder), &dialog);
  folder->setObjectName(QStringLiteral("folder"));
  auto* browse = new QPushButton(QStringLiteral("Browse..."), &dialog);
  browse->setObjectName(QStringLiteral("browse"));
  // Keeps Enter in a text field from pressing Browse.
  browse->setAutoDefault(false);
  folderRow->addWidget(folder, 1);
  folderRow->addWidget(browse);
  layout->addLayout(folderRow);
  auto* fromAddress = new QRadioButton(
      QStringLiteral("An address: {symbol} is the market, {env:NAME} a key from the environment"), &dialog);
  fromAddress->setObjectName(QStringLiteral("fromAddress"));
  layout->addWidget(fromAddress);
  auto* address = new QLineEdit(Q(choice.addressTemplate), &dialog);
  address->setObjectName(QStringLiteral("address"));
  address->setPlaceholderText(QStringLiteral("https://prices.example/daily/{symbol}.csv"));
  layout->addWidget(address);
  layout->addWidget(new QLabel(QStringLiteral("Markets to update:"), &dialog));
  auto* markets = new TickedMarkets(choice.files, &dialog);
  layout->addWidget(markets, 1);
  auto* orderRow = new QHBoxLayout;
  orderRow->addWidget(new QLabel(QStringLiteral("Dates such as 03/04/2023, where no date tells:"), &dialog));
  auto* order = new QComboBox(&dialog);
  order->setObjectName(QStringLiteral("dateOrder"));
  order->addItems({QStringLiteral("not given (such a file fails)"), QStringLiteral("day first (dmy)"),
                   QStringLiteral("month first (mdy)")});
  // The index is itself the value of dateOrder, so the items must keep their order: 1 is day
  // first, 2 month first. A value out of range, such as 3 or -1, shows item 0.
  order->setCurrentIndex(choice.dateOrder >= 0 && choice.dateOrder <= 2 ? choice.dateOrder : 0);
  orderRow->addWidget(order, 1);
  layout->addLayout(orderRow);
  auto* replace = new QCheckBox(QStringLiteral("Replace changed bars (bars that differ from the source)"), &dialog);
  replace->setObjectName(QStringLiteral("replaceChanged"));
  replace->setChecked(choice.replaceChanged);
  layout->addWidget(replace);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* update = buttons->addButton(QStringLiteral("Update"), QDialogButtonBox::AcceptRole);
  update->setObjectName(QStringLiteral("update"));
  buttons->addButton(QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);

  // Update, once a market is ticked and the chosen source is filled in.
  const auto allowUpdate = [&] {
    const QLineEdit* source = fromFolder->isChecked() ? folder : address;
    folder->setEnabled(fromFolder->isChecked());
    browse->setEnabled(fromFolder->isChecked());
    address->setEnabled(!fromFolder->isChecked());
    // A source of spaces alone counts as empty, matching the trimming done on accept.
    update->setEnabled(markets->AnyTicked() && !source->text().trimmed().isEmpty());
  };
  QObject::connect(markets, &TickedMarkets::TicksChanged, allowUpdate);
  QObject::connect(folder, &QLineEdit::textChanged, allowUpdate);
  QObject::connect(address, &QLineEdit::textChanged, allowUpdate);
  // One radio button is enough to listen to: the two share a parent and exclude each other, so a
  // change of source toggles this one too.
  QObject::connect(fromFolder, &QRadioButton::toggled, allowUpdate);
  QObject::connect(browse, &QPushButton::clicked, [&] {
    const QString chosen =
        QFileDialog::getExistingDirectory(&dialog, QStringLiteral("Folder of CSV exports"), folder->text());
    // An empty result means that the chooser was cancelled, and the field keeps its text.
    if (!chosen.isEmpty()) folder->setText(chosen);
  });
  (choice.fromFolder ? fromFolder : fromAddress)->setChecked(true);
  // Needed because checking fromAddress leaves fromFolder unchecked as it was, so no toggled
  // signal would set the first state.
  allowUpdate();
  dialog.resize(460, 480);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Both texts are taken whichever source is chosen, so the unused one is offered again as well.
  choice.fromFolder = fromFolder->isChecked();
  choice.folder = folder->text().trimmed().toStdString();
  choice.addressTemplate = address->text().trimmed().toStdString();
  choice.replaceChanged = replace->isChecked();
  choice.dateOrder = order->currentIndex();
  choice.chosen = markets->Ticked();
  QSettings settings = Settings();
  settings.setValue(kKind, choice.fromFolder);
  settings.setValue(kFolder, Q(choice.folder));
  settings.setValue(kAddress, Q(choice.addressTemplate));
  return true;
}
