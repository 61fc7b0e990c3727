#pragma once

#include "shell/print_rules.h"

class QWidget;

// The print rules' view of an open screen: its grids, check boxes, tab control, focused control
// and text boxes, found by their object names (compared without regard to letter case).
class widget_print_screen : public print_screen {
public:
    widget_print_screen(QWidget* screen, QString name);
    QString name() const override { return name_; }
    int grid_rows(const QString& grid) const override;
    int item_rows(const QString& grid) const override;
    bool checked(const QString& box) const override;
    int tab_index() const override;
    QString focus_name() const override;
    QString text(const QString& control) const override;
    bool column_visible(const QString& grid, const QString& field) const override;

private:
    QWidget* find(const QString& name) const;
    QWidget* screen_;
    QString name_;
};

// A descendant widget of `root` by object name, any letter case; nullptr when none.
QWidget* find_named_child(QWidget* root, const QString& name);
