/*
 * Gives treasury document screens their common behaviour: the accounts offered, what happens when
 * a main tab comes to the front, the description box, the amount boxes, and the turning of a
 * screen into a review. `results_` and `pictures_` stay null here until a derived screen sets
 * them, and the tab and picture methods skip whichever is missing. Store calls build their context
 * from the session at the moment of the call. For a review, `start_review` runs first, because it
 * creates the panel that `place_review_reply` inserts and sets the flag that the amount boxes
 * read.
 */
#include "treasury/treasury_document_screen.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QPalette>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/key_filter.h"
#include "platform/widgets/widgets_style.h"
#include "treasury/cash/cash_store.h"
#include "treasury/cash/description_list_dialog.h"
#include "treasury/review/review_reply_panel.h"
#include "treasury/review/review_store.h"
#include "treasury/treasury_screen_parts.h"

namespace treasury {

treasury_document_screen::treasury_document_screen(session_state& session, int kind, QWidget* parent)
    : documents::document_screen(session, QStringLiteral("MENU_NAGAD_UPDATEABLE"),
                                 QStringLiteral("MENU_NAGAD_DELETEABLE"), parent),
      kind_(kind) {
    // Cancel after New shows the document read before again, or nothing.
    set_cancel_fallback(cancel_fallback::empty, cancel_fallback::empty);
}

// For a review the store is not asked for a confinement, so `scope_` keeps the value it was
// constructed with. `scope_` has to be settled before the account loop, which tests its bank.
void treasury_document_screen::read_scope(bool review, const std::function<bool(const account_choice&)>& offered) {
    const treasury_context ctx = treasury_context::from(session());
    if (!review) scope_ = cash_store(ctx).scope_of(kind_, session().user_name);
    all_accounts_ = cheque_store(ctx).accounts();
    // With a bank of 0 `offered` is not consulted and the account goes in; otherwise its answer
    // decides. If it lets two of five accounts through, `accounts_` gains two while
    // `all_accounts_` holds five. The list is appended to without clearing, so a second call on
    // the same screen would repeat entries.
    for (const account_choice& a : all_accounts_)
        if (scope_.bank == 0 || offered(a)) accounts_.push_back(a);
}

// The entry tab is recognised by its index 0, the others by their page widget, so they may move or
// be absent. The list page is found as the grid's parent, which means `results_` must sit directly
// on its page.
void treasury_document_screen::tab_shown(int index) {
    QWidget* page = document_tabs()->widget(index);
    if (index == 0) {
        if (results_ && results_->row_count() > 0) show_chosen(results_);
    } else if (results_ && page == results_->parentWidget()) {
        stand_on_shown(results_, QStringLiteral("serial"), unlisted_);
    } else if (pictures_ && page == pictures_->page()) {
        guarded(QStringLiteral("SSTab1"), [this] { pictures_->load(); });
    }
}

// The old pictures are dropped at once, but the new ones are read only if their tab is in front;
// otherwise `tab_shown` reads them when the user goes there. Stepping through documents on the
// entry tab therefore costs no picture reads.
void treasury_document_screen::pictures_follow_shown() {
    if (!pictures_) return;
    pictures_->forget();
    if (document_tabs() && document_tabs()->currentWidget() == pictures_->page())
        guarded(QStringLiteral("SSTab1"), [this] { pictures_->load(); });
}

void treasury_document_screen::open_at(qint64 open_serial) {
    guarded(objectName(), [this, open_serial] {
        // A serial of 0 goes straight to the last document. If, say, 57 is asked for and is no
        // longer stored, the first call leaves the screen in another mode than shown, and the
        // second call falls back to the last serial. With 0 there is no second attempt, as the
        // last one was already tried.
        show_serial(open_serial != 0 ? std::optional<qint64>(open_serial) : last_serial());
        if (mode() != screen_mode::shown && open_serial != 0) show_serial(last_serial());
    });
    document_tabs()->setCurrentIndex(0);
}

namespace {

// The description box reads the standard descriptions again each time its list opens.
class description_combo : public QComboBox {
public:
    description_combo(QWidget* parent, std::function<void()> opening)
        : QComboBox(parent), opening_(std::move(opening)) {}

protected:
    // The callback must run before the base call, since the base opens the list with the items
    // present at that moment.
    void showPopup() override {
        opening_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> opening_;
};

}  // namespace

// Creates both widgets but returns only the button; the box itself is reached through `babat_`,
// and the caller has to place both in its layout.
QPushButton* treasury_document_screen::make_description_box(QWidget* parent) {
    babat_ = new description_combo(parent, [this] { refill_descriptions(); });
    babat_->setObjectName(QStringLiteral("mbabat"));
    babat_->setEditable(true);
    // A description whose trimmed text is already past 100 characters takes no more typing;
    // the keys that type nothing (Backspace, Delete) still shorten it.
    const widgets::key_rule at_most_100 = [this](QChar) { return babat_->currentText().trimmed().size() <= 100; };
    // An editable combo box takes its typing in an inner line edit, so the rule is put on both.
    // `lineEdit()` is null until `setEditable(true)` has run, which fixes the order. At 100
    // trimmed characters one more key is still accepted; at 101 the next is refused.
    widgets::filter_keys(babat_, at_most_100);
    widgets::filter_keys(babat_->lineEdit(), at_most_100);
    auto* list = new QPushButton(QStringLiteral("..."), parent);
    list->setObjectName(QStringLiteral("SSCommand_babat"));
    list->setToolTip(QStringLiteral("ليست بابت استاندارد"));
    connect(list, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("SSCommand_babat"), [this] {
            // The dialog lives on the stack and the refill has to see its changes, so both rely on
            // `show_form` returning only after the dialog is closed.
            description_list_dialog dialog(session(), this);
            show_form(&dialog, form_kind::dialog);
            refill_descriptions();
        });
    });
    return list;
}

// The texts are read before the box is touched: a failed read or an empty answer leaves the
// existing items and the typed text as they were.
void treasury_document_screen::refill_descriptions() {
    guarded(QStringLiteral("mbabat"), [this] {
        const auto texts = cash_store(treasury_context::from(session())).descriptions(true);
        if (texts.empty()) return;
        // `clear()` also empties the edit line, and adding the first item can put that item's text
        // there, so the typed text is saved first and restored last.
        const QString typed = babat_->currentText();
        quietly([&] {
            babat_->clear();
            for (const QString& t : texts) babat_->addItem(t);
            babat_->setEditText(typed);
        });
    });
}

// Meant to be called from an event filter: it ignores other events and other widgets, and returns
// nothing, so the caller still decides whether the event goes on. The cast below holds because
// `watched` has just been matched against the three line edits.
void treasury_document_screen::follow_amount_focus(QObject* watched, QEvent* e, QLineEdit* money, QLineEdit* currency,
                                                   QLineEdit* rate) {
    if ((e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut) ||
        (watched != money && watched != currency && watched != rate))
        return;
    auto* box = static_cast<QLineEdit*>(watched);
    // Focus coming in asks for the editing form, focus going out for the display form. The money
    // box uses the `money` kind in a review and `long_money` in ordinary entry, so `reviewing_`
    // must be set before the first focus change.
    quietly([&] {
        reformat_amount_box(box,
                            box == currency ? amount_kind::currency
                            : box == money  ? (reviewing_ ? amount_kind::money : amount_kind::long_money)
                                            : amount_kind::rate,
                            e->type() == QEvent::FocusIn);
    });
}

QString treasury_document_screen::delete_question_text() const {
    return treasury_delete_question();
}

// The document must already be shown, because its serial is handed to the panel and to the viewing
// log. An empty `review` still gets its panel but logs nothing.
review_reply_panel* treasury_document_screen::start_review(const review_context& review) {
    reviewing_ = true;
    auto* reply = new review_reply_panel(session(), kind_, review, this);
    reply->set_shown(shown_serial());
    guarded(QStringLiteral("load"),
            [&] {
                if (!review.empty())
                    review_store(treasury_context::from(session()))
                        .log_viewing(kind_, review.kind_text, review.document, review.sender, shown_serial());
            });
    // Closing the window deletes the screen and, as its child, the reply panel, so an opener must
    // not keep using either pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    return reply;
}

// Runs after the screen has built its tabs and named its widgets: the inner tabs and the
// automation page's box layout are used without a null test, while the marks, grids and picture
// buttons are skipped if absent. `removeTab` takes a page out of view without deleting it, so
// pointers to the list and the search boxes stay valid.
void treasury_document_screen::place_review_reply(review_reply_panel* reply, QWidget* search, QWidget* results,
                                                  QWidget* automation) {
    QTabWidget* tabs = document_tabs();
    for (QWidget* page : {search, results}) tabs->removeTab(tabs->indexOf(page));
    auto* inner = findChild<QTabWidget*>(QStringLiteral("SSTab2"));
    inner->setTabText(inner->indexOf(automation), QStringLiteral("اتوماسيون / تاييد سند"));
    static_cast<QBoxLayout*>(automation->layout())->insertWidget(0, reply);
    // The approval marks stand on light red and light green.
    for (const auto& [name, colour] : {std::pair{QStringLiteral("mcontrol_red"), QStringLiteral("rgb(255, 192, 192)")},
                                       std::pair{QStringLiteral("mcontrol_green"), QStringLiteral("rgb(192, 255, 192)")}})
        if (QWidget* w = findChild<QWidget*>(name)) w->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour));
    // The cheque reviews' referral grid (and the receipt's passed-on settlement grids) stand on
    // light blue with black text; the referral rows are 250 twips high, the settlement rows 300.
    if (kind_ == cheque_receipt_kind || kind_ == cheque_payment_kind) {
        // Sets the row height and, when `blue` is true, the colours of one grid; a name that finds
        // no grid is passed over. A twip is 1/1440 inch, so at 96 dpi 300 twips come to 20 pixels
        // and 250 to about 17.
        const auto rows = [this](const char* name, int twips, bool blue) {
            auto* g = findChild<widgets::data_grid*>(QString::fromLatin1(name));
            if (!g) return;
            g->verticalHeader()->setDefaultSectionSize(widgets::widgets_style::twips_to_pixels(twips, g));
            if (!blue) return;
            QPalette p = g->palette();
            p.setColor(QPalette::Base, QColor(192, 192, 255));
            p.setColor(QPalette::Text, Qt::black);
            g->setPalette(p);
        };
        rows("SSDBGrid_auto", 250, true);
        for (const char* name : {"SSDBGrid4", "SSDBGrid5"}) rows(name, 300, false);
        if (kind_ == cheque_receipt_kind)
            for (const char* name : {"SSDBGrid7", "SSDBGrid8"}) rows(name, 300, true);
    }
    // The picture page of a review holds the viewer alone.
    for (const char* name : {"picture_situation", "mfind", "mclear", "mprint", "mzoom", "mscanner", "picture_save",
                             "picture_pre", "picture_next", "picture_delete"})
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name))) w->hide();
    // The focus passes over the review's date, marks and state boxes (a click still ticks a box),
    // so that no mark is changed from the keyboard.
    QStringList passed;
    if (kind_ == cheque_payment_kind)
        passed = {QStringLiteral("mbatel"),        QStringLiteral("mhamel"),         QStringLiteral("mother"),
                  QStringLiteral("mreturn"),       QStringLiteral("mvosol"),         QStringLiteral("mtahvil"),
                  QStringLiteral("final"),         QStringLiteral("mcontrol_red"),   QStringLiteral("mcontrol_green"),
                  QStringLiteral("SSDBGrid4"),     QStringLiteral("SSDBGrid5")};
    else
        passed = {QStringLiteral("mdate"), QStringLiteral("mbatel"), QStringLiteral("mcontrol_red"),
                  QStringLiteral("mcontrol_green")};
    // `findChildren` is used because a name may belong to several widgets, and one left out would
    // still take the focus.
    for (const QString& name : passed)
        for (QWidget* w : findChildren<QWidget*>(name)) {
            w->setFocusPolicy(Qt::NoFocus);
            // A date box passes the focus over its inner edit too.
            for (QWidget* inner : w->findChildren<QWidget*>()) inner->setFocusPolicy(Qt::NoFocus);
        }
}

}  // namespace treasury
