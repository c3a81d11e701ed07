/*
 * Renders a market report as HTML from a kept copy, shown_. Show() replaces that copy and
 * ShowSection() patches one section of it, and both then rebuild the whole page through Render().
 */
#include "desktop/ReportPanel.h"

#include <QScrollBar>

namespace {
// Escapes the text, so a label or value holding < or & appears as written and is not read as
// markup.
QString Html(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }
}  // namespace

ReportPanel::ReportPanel(QWidget* parent) : QTextBrowser(parent) {
  setObjectName(QStringLiteral("reportPanel"));
  setOpenLinks(false);
  setAcceptDrops(false);  // files dropped here are the window's
  ShowNothing();
}

QSize ReportPanel::sizeHint() const {
  return {fontMetrics().horizontalAdvance(QLatin1Char('x')) * 44, fontMetrics().height() * 30};
}

void ReportPanel::ShowNothing() {
  shown_ = {};
  setHtml(QStringLiteral("<p>%1</p>").arg(tr("Highlight a market in the list for its report.").toHtmlEscaped()));
}

void ReportPanel::Show(const MarketReport& report) {
  shown_ = report;
  Render();
}

void ReportPanel::ShowSection(const std::string& market, const ReportSection& section) {
  // Figures worked out in the background can arrive after the user has moved on; those of another
  // market are dropped.
  if (shown_.market != market) return;
  for (ReportSection& shown : shown_.sections) {
    if (shown.title == section.title) {
      shown = section;
      Render();
      return;
    }
  }
  shown_.sections.push_back(section);
  Render();
}

void ReportPanel::Render() {
  const MarketReport& report = shown_;
  // setHtml() goes back to the top, so the position is kept and restored, and a late section does
  // not move the reader.
  const int scrolled = verticalScrollBar()->value();
  // The palette's colours: the panel follows light and dark desktops.
  QString html = QStringLiteral("<h2>%1</h2>").arg(Html(report.market));
  for (const ReportSection& section : report.sections) {
    html += QStringLiteral("<h3>%1</h3>").arg(Html(section.title));
    if (!section.rows.empty()) {
      html += QStringLiteral("<table cellspacing='0' cellpadding='2'>");
      // Both places are filled by one arg() call: a label containing %2 would otherwise be filled
      // with the value.
      for (const auto& [label, value] : section.rows)
        html +=
            QStringLiteral("<tr><td>%1</td><td>&nbsp;&nbsp;</td><td><b>%2</b></td></tr>").arg(Html(label), Html(value));
      html += QStringLiteral("</table>");
    }
    // A paragraph's own line breaks stay (the basic report's note keeps the dialog's lines).
    for (const std::string& line : section.lines)
      html += QStringLiteral("<p>%1</p>").arg(Html(line).replace(QLatin1Char('\n'), QStringLiteral("<br>")));
  }
  setHtml(html);
  verticalScrollBar()->setValue(scrolled);
}
