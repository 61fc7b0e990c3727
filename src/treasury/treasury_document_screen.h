#pragma once

// What the cash and cheque screens share on top of the document-screen frame: the kind of
// document, the user's cashier and seller confinement with the bank accounts it offers, the
// identity of the document shown, the opening on the document another screen chose, what a save
// answers and the delete's refusal, told before its question.

#include <QComboBox>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "documents/document_identity.h"
#include "documents/document_screen.h"
#include "library/user_prompts.h"
#include "treasury/cheque_store.h"
#include "treasury/treasury_screen_parts.h"

class QEvent;
class QLineEdit;
class QPushButton;

namespace treasury {

class review_reply_panel;
struct review_context;

class treasury_document_screen : public documents::document_screen {
    Q_OBJECT
public:
    int kind() const { return kind_; }

protected:
    treasury_document_screen(session_state& session, int kind, QWidget* parent);

    // The user's cashier and seller controls confine what the screen finds (a reviewer reads the
    // document referred to him, wherever it was entered); of the company's accounts those that
    // `offered` lets through with the confinement are kept.
    void read_scope(bool review, const std::function<bool(const account_choice&)>& offered);
    // Shows `open_serial` (0, or a document no longer stored: the last one) on the first tab.
    void open_at(qint64 open_serial);
    // What the store answered a save: nothing to show when another user deleted the document
    // meanwhile and the clerk would not store it as new; a warning of the automatic finalisation
    // turns it off on this screen until it is opened again.
    template <class Outcome>
    std::optional<QString> saved(const Outcome& out) {
        if (out.serial == 0) return std::nullopt;
        identity_ = out.identity;
        if (!out.auto_final_warning.isEmpty()) {
            auto_final_off_ = true;
            active_prompts().message(this, out.auto_final_warning);
        }
        return QString::number(out.serial);
    }
    // The amount boxes take their editing form on entering and their display form on leaving; a
    // text that is no number stays as typed (the save refuses it).
    // The description box `mbabat`, which offers the company's standard descriptions, and its
    // button `SSCommand_babat` that opens their list; after the list the box is refilled.
    QPushButton* make_description_box(QWidget* parent);
    // Refills the description box with the standard descriptions, keeping what is typed.
    void refill_descriptions();
    void follow_amount_focus(QObject* watched, QEvent* e, QLineEdit* money, QLineEdit* currency, QLineEdit* rate);
    // A review of the document shown: the reply panel over it, the viewing logged when the
    // cartable opened it on its own document, and the screen gone once closed.
    review_reply_panel* start_review(const review_context& review);
    // The review's tabs: one document is reviewed, so no search (`search`) and no list
    // (`results`); the reply sits on top of the automation tab (`automation`, in the inner tabs
    // `SSTab2`) and the review button is hidden.
    void place_review_reply(review_reply_panel* reply, QWidget* search, QWidget* results, QWidget* automation);
    // A cashier or seller confinement, or the frame's restrictions.
    bool confined_view() const override { return scope_.any() || documents::document_screen::confined_view(); }
    QString cannot_delete_text() const override { return delete_refused_; }
    QString delete_question_text() const override;
    // The main tabs: back on the entry tab the document of the list's current row is shown; on
    // the list tab its row goes to the document shown (`unlisted_` when it is not listed); the
    // pictures tab reads the shown document's pictures.
    void tab_shown(int index) override;
    // A document was shown: the pictures tab follows it (at once when it is the tab in front).
    void pictures_follow_shown();

    int kind_;
    bool auto_final_off_ = false;  // automatic finalisation off until the screen is opened again
    bool reviewing_ = false;       // the screen reviews one document (`start_review`)
    cash_scope scope_;
    std::vector<account_choice> accounts_;
    // Every account of the company, the ones a confined cashier is not offered too.
    std::vector<account_choice> all_accounts_;
    documents::document_identity identity_;
    QComboBox* babat_ = nullptr;
    QString delete_refused_;  // why the shown document may not be deleted, told before the question
    widgets::data_grid* results_ = nullptr;  // the search list `SSDBGrid3`
    treasury_pictures* pictures_ = nullptr;
    unlisted_shown unlisted_ = unlisted_shown::last_when_above;
};

// The navigation and the load of a screen over the documents of `Store`, which finds them by kind:
// the screen gives its store and shows a document.
template <class Store, class Document>
class treasury_screen_over : public treasury_document_screen {
protected:
    using treasury_document_screen::treasury_document_screen;

    virtual Store store() = 0;
    virtual void show_document(const Document& d) = 0;

    // The find box `mfind_sanad` over the serial: the typed number of a stored document opens it.
    QLineEdit* add_serial_find(find_boxes& finds, QWidget* parent, QLineEdit* serial, const QString& missing) {
        return finds.add(
            parent, "mfind_sanad", serial,
            [this](const QString& t) -> std::optional<qint64> {
                const qint64 wanted = t.toLongLong();
                if (store().load(kind_, wanted)) return wanted;
                return std::nullopt;
            },
            missing);
    }
    // The find box `mfind_barg` over the leaf number, which counts per account (`account`).
    QLineEdit* add_leaf_find(find_boxes& finds, QWidget* parent, QLineEdit* leaf, QComboBox* account,
                             const QString& missing) {
        return finds.add(
            parent, "mfind_barg", leaf,
            [this, account](const QString& t) {
                return store().serial_of_barg(kind_, account->currentData().toLongLong(), t.toLongLong());
            },
            missing);
    }

    std::optional<qint64> first_serial() override { return store().first_serial(kind_); }
    std::optional<qint64> last_serial() override { return found(store().last_serial(kind_)); }
    std::optional<qint64> serial_before(qint64 serial) override { return store().serial_before(kind_, serial); }
    std::optional<qint64> serial_after(qint64 serial) override { return store().serial_after(kind_, serial); }
    bool load_serial(qint64 serial) override {
        const auto l = store().load(kind_, serial);
        if (!l) return false;
        identity_ = l->identity;
        show_document(l->document);
        set_stored_code(QString::number(serial));
        pictures_follow_shown();
        return true;
    }

private:
    static std::optional<qint64> found(std::optional<qint64> serial) { return serial; }
    static std::optional<qint64> found(qint64 serial) { return serial > 0 ? std::optional<qint64>(serial) : std::nullopt; }
};

}  // namespace treasury
