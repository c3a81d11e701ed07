#pragma once
// What the painting commands of orvant-cli share: the Qt application that painting needs, on
// Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <QGuiApplication>
#include <memory>

// The application for `command`'s pictures, or null when one is already running. Qt's notes
// about its environment are dropped; its errors reach standard error as "orvant-cli COMMAND: ...".
std::unique_ptr<QGuiApplication> StartPaintingQt(const char* command);
