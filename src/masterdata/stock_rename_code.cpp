/*
 * Builds the dialog that gives one stock item a new code or a new name, and hands the change to
 * the store. The constructor lays out the fields, keeps the two mode boxes opposed and loads the
 * item list, which may be read again whenever the list drops down. Every row carries its code
 * along with its name, and the change is keyed on that code. Applying gathers the fields into a
 * request, then goes through the store's check, the search for earlier use and a yes/no question,
 * and stops at the first refusal.
 */
#include "masterdata/stock_rename_code.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include "library/show_form.h"
#include "masterdata/master_audit.h"
#include "library/refusal.h"
#include "library/lookup_binding.h"
#include "library/screen_guard.h"
#include "library/user_prompts.h"
#include "masterdata/stock_part_queries.h"
#include "platform/db/connection.h"
#include "platform/widgets/button_pictures.h"
#include "shell/screen_registry.h"

namespace masterdata {

namespace {
// A combo box that asks for fresh rows before it drops down.
class refreshing_combo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> before_popup;
    void showPopup() override {
        // An unset hook is skipped, since calling an empty std::function throws. The hook runs
        // first so that the popup opens on the new rows.
        if (before_popup) before_popup();
        QComboBox::showPopup();
    }
};
}  // namespace

// The session is held by reference and must outlive the dialog. The widgets have the dialog as
// parent or ancestor, so Qt frees them with it.
stock_rename_code::stock_rename_code(session_state& s, QWidget* parent)
    : QDialog(parent), session_(s), store_(master_context::from(s)) {
    setObjectName(QStringLiteral("stock_rename_code"));
    set_placement(this, {2});
    // The dialog handles no key itself: Esc leaves it open; its exit button closes it.
    set_closes_on_escape(this, false);
    setWindowTitle(QStringLiteral("تغيير كد و نام كالا & انبارداري"));
    setLayoutDirection(Qt::RightToLeft);
    auto* form = new QFormLayout(this);
    auto* note = new QPlainTextEdit(stock_rename_msg::note, this);
    note->setObjectName(QStringLiteral("Text5"));
    note->setReadOnly(true);
    note->setMaximumHeight(60);
    // The derived type is needed only to set the hook; the member is a plain QComboBox pointer and
    // does not offer before_popup.
    auto* combo = new refreshing_combo(this);
    combo->before_popup = [this] { refresh_items(); };
    part_list_ = combo;
    part_list_->setObjectName(QStringLiteral("part_list"));
    part_list_->setEditable(true);
    // The list shows each item's code and name; the box shows and matches the name.
    auto* model = new QStandardItemModel(0, 2, part_list_);
    model->setHorizontalHeaderLabels({QStringLiteral("كد كالا"), QStringLiteral("نام كالا")});
    part_list_->setModel(model);
    part_list_->setModelColumn(1);
    auto* view = new QTableView(part_list_);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setMinimumWidth(360);
    part_list_->setView(view);
    part_old_ = new QLineEdit(this);
    part_old_->setObjectName(QStringLiteral("part_old"));
    part_old_->setReadOnly(true);
    code_part_ = new QCheckBox(QStringLiteral("كد كالا"), this);
    code_part_->setObjectName(QStringLiteral("code_Part"));
    name_part_ = new QCheckBox(QStringLiteral("نام كالا"), this);
    name_part_->setObjectName(QStringLiteral("name_Part"));
    mpart_ = new QLineEdit(this);
    mpart_->setObjectName(QStringLiteral("mpart"));
    // The length limits on the new code and name are held by these fields; the store's check()
    // tests only for blank and taken values.
    mpart_->setMaxLength(20);
    mname_ = new QLineEdit(this);
    mname_->setObjectName(QStringLiteral("mname"));
    mname_->setMaxLength(100);
    // Apply and close carry the first and second pictures of the shared button list only.
    auto* ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("Command1"));
    auto* close_button = new QPushButton(this);
    close_button->setObjectName(QStringLiteral("Command2"));
    widgets::show_list_picture(ok, {"ok", 1});
    widgets::show_list_picture(close_button, {"ok", 2});
    form->addRow(note);
    form->addRow(QStringLiteral("كالاي قديمي"), part_list_);
    form->addRow(QStringLiteral("كد قديمي"), part_old_);
    form->addRow(code_part_, name_part_);
    form->addRow(QStringLiteral("كد جديد"), mpart_);
    form->addRow(QStringLiteral("نام جديد"), mname_);
    form->addRow(ok, close_button);
    code_part_->setChecked(true);
    // Exactly one of the two modes is ticked.
    connect(code_part_, &QCheckBox::clicked, this, [this] { name_part_->setChecked(!code_part_->isChecked()); });
    // The clicked signal comes from the user's action and not from setChecked(), so the two
    // handlers do not set each other off. Unticking one box ticks the other.
    connect(name_part_, &QCheckBox::clicked, this, [this] { code_part_->setChecked(!name_part_->isChecked()); });
    // Only a pick by the user sends activated, so the setCurrentIndex() calls in refresh_items()
    // do not rewrite the old code shown.
    connect(part_list_, &QComboBox::activated, this,
            [this](int i) { part_old_->setText(part_list_->itemData(i).toString().trimmed()); });
    // A typed name must be the item picked: another item's name is refused on leaving, so that
    // the old code shown is always the one the change applies to.
    require_current_item(part_list_, this);
    auto* help = new QPushButton(this);
    help->setObjectName(QStringLiteral("help"));
    help->setToolTip(QStringLiteral("راهنماي نرم افزار"));
    widgets::show_list_picture(help, {"main_icon", 15});
    form->addRow(help);
    connect(help, &QPushButton::clicked, this, [this] {
        session_.help_caption = QStringLiteral("تغيير كد و نام كالا & انبارداري");
        session_.help_name = QStringLiteral("stock_rename_code");
        // The dialog keeps no pointer to the help window, so Qt is told to free it on closing. A
        // null result opens nothing.
        if (QWidget* w = screen_registry::create(QStringLiteral("help_system"), nullptr)) {
            w->setAttribute(Qt::WA_DeleteOnClose);
            show_form(w);
        }
    });
    connect(ok, &QPushButton::clicked, this, [this] { apply(); });
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
    guarded(this, QStringLiteral("load"), [&] {
        // The session's item list as it stands at opening.
        refresh_items();
        // With no row picked, apply() sends an empty old code, which check() refuses.
        part_list_->setCurrentIndex(-1);
    });
}

void stock_rename_code::refresh_items() {
    if (!lookups_.refresh(*session_.conn, session_.company, QStringLiteral("list_part"))) return;
    // The row picked stays current by its code (two items may share a name).
    const int at = part_list_->currentIndex();
    // The code has to be read before fill_items(), which empties the list and with it the current
    // index.
    const QString kept = at >= 0 ? part_list_->itemData(at).toString() : QString();
    fill_items(lookups_.rows(*session_.conn, session_.company, QStringLiteral("list_part")));
    // Qt picks the first row when an empty combo box is filled, so "nothing picked" must be set
    // again here. A code that has left the list gives -1 from findData(), which also means no row.
    part_list_->setCurrentIndex(kept.isEmpty() ? -1 : part_list_->findData(kept));
}

void stock_rename_code::fill_items(const db::row_set& items) {
    // The cast relies on the constructor having set a QStandardItemModel. Clearing the combo box
    // removes the rows but leaves the column headings in place.
    auto* model = static_cast<QStandardItemModel*>(part_list_->model());
    part_list_->clear();
    for (int i = 0; i < items.record_count(); ++i) {
        const QString code = items.value_at(i, QStringLiteral("number")).toString().trimmed();
        auto* name = new QStandardItem(items.value_at(i, QStringLiteral("name")).toString().trimmed());
        // The code is stored on the name's item because itemData() and findData() look in the
        // model column, which is 1. Stored on the code's item, it would not be found.
        name->setData(code, Qt::UserRole);
        model->appendRow({new QStandardItem(code), name});
    }
}

void stock_rename_code::apply() {
    guarded(this, QStringLiteral("Command1"), [&] {
        stock_rename_request r;
        // The item changed is the row picked, not the first one of its name.
        const int i = part_list_->currentIndex();
        const QString shown = part_list_->currentText().trimmed();
        // The text must still match the picked row; otherwise the old code stays empty and check()
        // answers that no item was chosen. With codes 10 and 11 both named "Bolt", picking the
        // second sends 11.
        if (!shown.isEmpty() && i >= 0 && part_list_->itemText(i).trimmed() == shown) {
            r.old_code = part_list_->itemData(i).toString().trimmed();
            r.old_name = part_list_->itemText(i).trimmed();
        }
        r.code_mode = code_part_->isChecked();
        r.new_code = mpart_->text();
        r.new_name = mname_->text();
        if (auto f = store_.check(r)) {
            active_prompts().message(this, f->message);
            // The focus text is an object name set in the constructor, such as "mpart". Renaming a
            // field there without changing check() would leave the focus where it was.
            if (QWidget* w = findChild<QWidget*>(f->focus)) w->setFocus();
            return;
        }
        // The search for earlier use runs in name mode as well as code mode, so a hit stops either
        // change before the question is asked.
        if (auto hit = store_.chk_exist(r.old_code)) {
            active_prompts().message(this, hit->message);
            return;
        }
        if (!active_prompts().yes_no(this, stock_rename_msg::confirm)) return;
        store_.apply(r);
        // Reached only after the store's apply() has returned, which it does after its commit.
        active_prompts().notice(this, stock_rename_msg::done);
    });
}

}  // namespace masterdata
