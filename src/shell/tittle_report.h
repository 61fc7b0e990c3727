#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class shell_prompts;

namespace widgets {
class data_grid;
}

// The report-titles screen: the company's titles in a grid, the predefined list on request,
// and a save that replaces the company's rows as a whole.
class tittle_report : public QWidget {
    Q_OBJECT
public:
    tittle_report(shell_prompts& prompts, QWidget* parent = nullptr);

    void load();
    void fill_predefined();  // Command1
    bool save();             // ok; false when the save failed and nothing changed

    widgets::data_grid* grid() const { return grid_; }

private:
    shell_prompts& prompts_;
    QPlainTextEdit* text1_;
    widgets::data_grid* grid_;
};
