#pragma once
// The choice of Data > Update Markets...: the source (a folder of CSV exports, or an address
// template), the markets ticked, and whether changed bars are replaced. The source last chosen
// is offered again (kept in the program's settings, the template as written: a key stays
// {env:NAME}). Object names let the tests find the widgets: "fromFolder", "fromAddress",
// "folder", "browse", "address", "markets", "tickAll", "untickAll", "dateOrder", "replaceChanged",
// "update".
#include "platform/JobViews.h"

class QWidget;

bool QtChooseUpdate(QWidget* owner, UpdateChoice& choice);
