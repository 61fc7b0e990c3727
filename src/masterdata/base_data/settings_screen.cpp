/*
 * Builds a tabbed settings window from its description and guards the user's edits until they are
 * stored. Edits of the watched controls set one flag, dirty_, which load() and a successful save()
 * clear and which closing consults. Reading and storing both run through guarded(), whose result
 * decides whether saving is enabled and whether the edits count as stored. The derived screen
 * supplies the work: a function passed to load() and its own write_settings().
 */
#include "masterdata/base_data/settings_screen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/record_screen.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "masterdata/base_data/screen_openers.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/button_pictures.h"

namespace masterdata::base_data {

settings_screen::settings_screen(session_state& s, const description& d, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName(d.name);
    setWindowTitle(d.title);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    // The form must exist before the opener loop, which adds rows to its pages.
    form_ = std::make_unique<settings_form>(tabs, d.pages, d.controls, d.name);
    // The openers of a page stand at its end, the rest in the grid below the pages.
    std::vector<std::tuple<QString, QString, QString>> below;
    for (const auto& opener : d.openers) {
        // An opener without an entry in opener_pages reads as page 0 and so goes to the grid below
        // the tabs.
        const int page = d.opener_pages.value(std::get<0>(opener));
        if (page == 0) {
            below.push_back(opener);
            continue;
        }
        const auto& [name, caption, screen] = opener;
        form_->page(page)->addRow(opener_button(this, name, caption, screen, d.right));
    }
    QGridLayout* openers = opener_buttons(this, below, d.right, d.opener_columns);
    // Save and close are the first and second pictures of the dialogs' list, without captions or tips.
    command1_ = widgets::list_button(this, "Command1", {"ok", 1}, QString());
    auto* command2 = widgets::list_button(this, "Command2", {"ok", 2}, QString());
    connect(command1_, &QPushButton::clicked, this, [this] { save(); });
    connect(command2, &QPushButton::clicked, this, &QWidget::close);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(command1_);
    bottom->addWidget(command2);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(openers);
    layout->addLayout(bottom);
    resize(d.size);
    // This comes last because findChildren() sees only the widgets that exist at the call; a
    // control created later does not set dirty_.
    watch_controls();
}

void settings_screen::watch_controls() {
    auto touched = [this] {
        if (!loading_) dirty_ = true;
    };
    for (QWidget* w : findChildren<QWidget*>()) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // The line edit inside an editable combo box is also found by findChildren(); it is
            // left to the combo's own branch, which would otherwise connect it a second time.
            if (!qobject_cast<QComboBox*>(e->parentWidget())) connect(e, &QLineEdit::textEdited, this, touched);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            connect(c, &QComboBox::activated, this, touched);
            if (c->lineEdit()) connect(c->lineEdit(), &QLineEdit::textEdited, this, touched);
        } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
            connect(b, &QAbstractButton::clicked, this, touched);
        } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
            connect(r, &QAbstractButton::clicked, this, touched);
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            // Unlike textEdited, activated and clicked, textChanged also fires when code sets the
            // text, so filling the pages would count as an edit without the loading_ test in
            // touched.
            connect(t, &QPlainTextEdit::textChanged, this, touched);
        }
    }
}

bool settings_screen::may_close_at_exit() {
    if (!dirty_) return true;
    if (!may_close_with_edits(this)) return false;
    dirty_ = false;  // answered: the close that follows does not ask again
    return true;
}

void settings_screen::closeEvent(QCloseEvent* e) {
    if (!may_close_at_exit()) {
        // An ignored event keeps the window open with its edits; an accepted one deletes it,
        // because of WA_DeleteOnClose.
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void settings_screen::load(const QString& source, const std::function<void()>& work, bool may_save) {
    // Settings that could not be read are never saved over.
    loading_ = true;
    const bool loaded = guarded(this, source, work);
    loading_ = false;
    dirty_ = false;
    command1_->setEnabled(loaded && may_save);
}

bool settings_screen::save() {
    const bool saved = guarded(this, QStringLiteral("Command1"), [this] { write_settings(); });
    // After a failed save dirty_ stays as it was, so closing still asks about the edits.
    if (saved) dirty_ = false;
    if (saved) prompts().notice(this, QStringLiteral(" ذخيره شد "));
    return saved;
}

}  // namespace masterdata::base_data
