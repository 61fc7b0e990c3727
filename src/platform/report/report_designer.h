#pragma once

#include <QHash>
#include <QWidget>

#include "platform/report/report_layout.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGraphicsItem;
class QGraphicsScene;
class QGraphicsView;
class QLineEdit;
class QSpinBox;

namespace report {

class control_item;

// The end-user designer: shows a layout's sections as bands with their controls, lets the user
// move and resize controls with the mouse, edit their texts, bindings, formats, fonts and boxes
// in the property panel, add and delete controls, and saves the edited copy as a layout file.
class report_designer : public QWidget {
    Q_OBJECT
public:
    explicit report_designer(QWidget* parent = nullptr);
    ~report_designer() override;

    // Opens a layout file; false with a Persian message in last_error() when it cannot be read.
    bool open_file(const QString& path);
    void set_layout(report::layout l, const QString& path);
    const report::layout& current_layout() const { return design_; }
    const QString& file() const { return path_; }

    bool select_control(const QString& name);
    QString selected_control() const;
    QGraphicsItem* item_of(const QString& name) const;  // the control's item on the design surface
    void add_control(control_kind kind);
    void delete_selected();
    bool save();
    const QString& last_error() const { return error_; }
    bool modified() const { return modified_; }

signals:
    void saved(const QString& path);

private:
    friend class control_item;
    void rebuild(const QString& keep_selected = {});
    void control_moved(control_item* item);
    void load_panel();
    void apply_panel();
    control* selected();
    control_item* find_item(const QString& name) const { return items_.value(name.toLower()); }
    QPointF band_origin(int section) const;

    report::layout design_;
    QString path_;
    QString error_;
    bool modified_ = false;
    bool loading_panel_ = false;
    QGraphicsScene* scene_ = nullptr;
    QGraphicsView* view_ = nullptr;
    QWidget* panel_ = nullptr;
    std::vector<double> band_tops_;
    QHash<QString, control_item*> items_;  // lower-case name → item

    QLineEdit *name_edit_, *text_edit_, *field_edit_, *format_edit_;
    QComboBox *face_box_, *align_box_;
    QDoubleSpinBox* size_box_;
    QCheckBox *bold_box_, *visible_box_, *multi_line_box_, *border_box_;
    QSpinBox *left_box_, *top_box_, *width_box_, *height_box_;
};

}  // namespace report
