#pragma once

// The texts of the print preview a screen has just opened, in the order drawn; the preview is
// closed. Empty when no preview is open.

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include "platform/report/recording_target.h"
#include "platform/report/report_preview.h"

namespace masterdata_test {

inline QStringList take_preview_texts() {
    report::report_preview* preview = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = qobject_cast<report::report_preview*>(w)) preview = p;
    QStringList texts;
    if (!preview) return texts;
    for (const auto& it : report::record(preview->document())) texts << it.text;
    delete preview;
    return texts;
}

}  // namespace masterdata_test
