/*
 * Shows Markdown pages from the program's resources in a text browser and searches across them.
 * FindNext() first looks ahead on the open page, then walks the list from Pages() in a circle,
 * opening pages that may hold the words.
 */
#include "desktop/UserGuide.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// The browser takes a qrc URL, while QFile and QDir reach the same pages under :/guide.
const char kGuideRoot[] = "qrc:/guide/";

QString PageText(const QString& page) {
  QFile file(QStringLiteral(":/guide/") + page);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace

QStringList UserGuide::Pages() {
  // The contents page first, then the others in the order of their names.
  QStringList pages = QDir(QStringLiteral(":/guide")).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
  // Taken out of its alphabetical place and put in front: a.md, index.md, z.md become index.md,
  // a.md, z.md.
  pages.removeAll(QStringLiteral("index.md"));
  pages.prepend(QStringLiteral("index.md"));
  return pages;
}

UserGuide::UserGuide(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("userGuide"));
  setWindowTitle(tr("ORVANT User Guide"));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("guideBrowser"));
  browser_->setOpenExternalLinks(true);
  browser_->setSearchPaths({QStringLiteral(":/guide")});
  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("guideSearch"));
  search_->setPlaceholderText(tr("Search the guide"));
  search_->setClearButtonEnabled(true);
  found_ = new QLabel(this);
  auto* back = new QPushButton(tr("Back"), this);
  auto* contents = new QPushButton(tr("Contents"), this);
  // In a dialog, push buttons are auto-default: Enter in the search field would also press one of
  // them.
  for (QPushButton* button : {back, contents}) button->setAutoDefault(false);
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(contents, &QPushButton::clicked, this,
          [this] { browser_->setSource(QUrl(QString::fromLatin1(kGuideRoot) + QStringLiteral("index.md"))); });
  connect(search_, &QLineEdit::returnPressed, this, &UserGuide::FindNext);
  connect(search_, &QLineEdit::textChanged, found_, &QLabel::clear);

  auto* bar = new QHBoxLayout;
  bar->addWidget(back);
  bar->addWidget(contents);
  bar->addWidget(search_, 1);
  bar->addWidget(found_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(browser_, 1);
  resize(760, 640);
  browser_->setSource(QUrl(QString::fromLatin1(kGuideRoot) + QStringLiteral("index.md")),
                      QTextDocument::MarkdownResource);
}

bool UserGuide::FindNext() {
  const QString words = search_->text().trimmed();
  if (words.isEmpty()) return false;
  // The search starts at the cursor and leaves the match selected, so the next call goes on from
  // there.
  if (browser_->find(words)) {
    found_->clear();
    return true;
  }
  // On to the next page that holds the words, then round to the first.
  const QStringList pages = Pages();
  const QString current = browser_->source().fileName();
  // A page that is not in the list gives -1, which is raised to 0, the contents page.
  const int at = std::max<int>(0, static_cast<int>(pages.indexOf(current)));
  // The last step comes back to the current page, to find places before the cursor. With three
  // pages and at = 1, the order is 2, 0, 1.
  for (int step = 1; step <= pages.size(); ++step) {
    const QString page = pages[(at + step) % pages.size()];
    // This tests the Markdown source, which can hold the words where the rendered page does not,
    // as in a link's target. The find() below decides.
    if (!PageText(page).contains(words, Qt::CaseInsensitive)) continue;
    if (page != current)
      browser_->setSource(QUrl(QString::fromLatin1(kGuideRoot) + page), QTextDocument::MarkdownResource);
    browser_->moveCursor(QTextCursor::Start);
    if (browser_->find(words)) {
      found_->clear();
      return true;
    }
  }
  found_->setText(tr("Not found"));
  return false;
}
