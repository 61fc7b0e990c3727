#pragma once

#include <QWidget>

#include "shell/report/report_prompts.h"

namespace report {
class report_designer;
}

// The designer screen: the end-user designer `ARDesigner1` on one layout file of the
// print-layout folder; its caption is the file's name. Saving writes the edited copy back.
class designer_report : public QWidget {
    Q_OBJECT
public:
    // `file`: the layout file the designer button found for the active window.
    designer_report(const QString& file, report_prompts prompts, QWidget* parent = nullptr);
    report::report_designer* designer() const { return designer_; }
    bool loaded() const { return loaded_; }

private:
    report::report_designer* designer_;
    bool loaded_ = false;
};
