#pragma once
// The program's icons, by their resource names ("orvant2"), drawn from the SVG resources.
#include <QIcon>
#include <QPixmap>
#include <string_view>

// Every size a window manager may ask for; an empty icon when there is no such resource.
QIcon ProgramIcon(std::string_view name);
// The icon drawn at `size` pixels square; a null pixmap when there is no such resource.
QPixmap ProgramIconPixmap(std::string_view name, int size);
