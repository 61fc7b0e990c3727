#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class QTabWidget;
class QWidget;

// The pages of a settings screen built from a table of controls, each bound to one column of
// the settings object: check boxes, exclusive check boxes, texts, numbers, account codes and
// fixed drop-downs. The sales and purchase settings screens are two tables for this one form.
namespace masterdata::base_data {

struct setup_control {
    enum kind_t { check, locked, excl, text, number, account, combo_fixed };
    int page;
    kind_t kind;
    const char* control;  // object name
    const char* column;   // settings column
    int value;            // exclusive boxes: the value the box stands for
    QString caption;
    QString items;  // fixed drop-down items, "|" between; a "شماره N" item stands for N
};

class settings_form {
public:
    using getter = std::function<QVariant(const QString& column)>;
    using setter = std::function<void(const QString& column, const QVariant& value)>;

    // Builds the pages on `tabs`, one per caption, from the control table.
    settings_form(QTabWidget* tabs, const QStringList& page_captions, const std::vector<setup_control>& controls);

    QWidget* control(const QString& name) const { return controls_.value(name); }
    void show(const getter& get);
    void read(const setter& set) const;

private:
    const std::vector<setup_control>& table_;
    QHash<QString, QWidget*> controls_;
};

// The price recalculation of a settings screen: asks before the long run, runs `work` under the
// busy cursor and reports its end; an error is shown against the `control` button.
void run_price_recalculation(QWidget* owner, const QString& control, const std::function<void()>& work);

}  // namespace masterdata::base_data
