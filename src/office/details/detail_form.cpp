#include "office/details/detail_form.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "library/cartable_link.h"
#include "library/find_file.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "office/details/detail_form_parts.h"
#include "office/details/note_dialogs.h"
#include "office/file_opening.h"
#include "office/office_kinds.h"
#include "office/referral_grid.h"
#include "platform/db/row_set.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/picture_panel.h"

namespace office {

using namespace detail_form_parts;

detail_form::detail_form(const detail_kind& kind, std::optional<detail_item> item, QWidget* parent)
    : QDialog(parent), kind_(kind), item_(std::move(item)) {
    setObjectName(kind_.screen);
    setWindowTitle(kind_.caption);
    setLayoutDirection(Qt::RightToLeft);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(228, 238, 211));
    setPalette(p);
    setAutoFillBackground(true);
    if (item_) store_ = std::make_unique<detail_store>(office_context::from(current_session()), kind_, *item_);
    build();
    // Esc does not throw away a typed answer: the form closes by its window frame or its save.
    set_closes_on_escape(this, false);
    if (store_) guarded(this, QStringLiteral("Form_Load"), [this] { load(); });
}

detail_form::~detail_form() {
    delete_note_files();
}

void detail_form::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // At a high zoom factor the enlarged form can be larger than the screen: it is fitted to the
    // screen's free area and kept on it, so that its buttons stay in reach (its grids scroll).
    // Its place: centred across, 1200 twips from the top, as far as the screen allows.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    // The layout settles the form's least size first, so that the place is reckoned from the
    // size it shows at.
    if (layout()) layout()->activate();
    // Before the window manager has framed the window its frame is not known: room is left for a
    // title bar and borders.
    QSize frame = frameGeometry().size() - size();
    if (frame.isNull()) frame = QSize(8, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 16);
    const QSize fitted = size().boundedTo(area.size() - frame);
    if (fitted != size()) resize(fitted);
    // Centred across as enlarged, 1200 twips below the top of the free area.
    const QSize outer = size() + frame;
    const int left = area.left() + (area.width() - outer.width()) / 2;
    const int top = area.top() + 1200 * logicalDpiY() / 1440;
    const int x = std::clamp(left, area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
    const int y = std::clamp(top, area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
    move(x, y);
}

void detail_form::delete_note_files() {
    for (const QString& f : {wav_path_, sign_path_})
        if (!f.trimmed().isEmpty()) QFile::remove(f.trimmed());
}

void detail_form::set_note_paths(const QString& voice, const QString& sign) {
    wav_path_ = voice;
    sign_path_ = sign;
}

void detail_form::load() {
    const detail_item& it = *item_;
    const bool viewing_only = !it.answerable;
    if (kind_.payslip) {
        if (viewing_only || it.substitute) {
            bayan_->setChecked(true);
            seen_box(bayan_, nullptr, seen_text());
            save_->setEnabled(false);
        }
    } else if (viewing_only) {
        save_->setEnabled(false);
        if (record_) record_->setEnabled(false);
    }
    if (viewing_only) answer_->setPlainText(store_->stored_answer());
    if (kind_.payslip) {
        // Whatever fails in reading or showing the image ends in the one message: the viewer
        // stays empty and the answer can still be saved.
        const QString cannot_show = u(" امكان نمايش تصوير وجود ندارد ");
        std::optional<QByteArray> image;
        try {
            image = store_->payslip();
        } catch (const std::exception&) {
            active_prompts().notice(this, cannot_show);
            return;
        }
        if (!image) {
            active_prompts().notice(this, not_stored);
        } else if (!viewer_->set_bytes(*image)) {
            active_prompts().notice(this, cannot_show);
        }
        return;
    }
    store_->log_seen();
    apply_layouts();
    if (const auto right = store_->history_right()) {
        for (size_t i = 0; i < history_.size(); ++i) {
            history_[i]->setVisible(*right);
            notices_[i]->setVisible(!*right);
        }
    }
    if (recipients_) recipients_->set_lists(store_->recipients(), store_->actions());
    if (kind_.page_kind > 0) {
        picture_count_ = store_->page_count();
        picture_radif_ = 1;
        if (!show_page(1, false)) {
            viewer_->clear();
            picture_radif_ = 0;
        }
        if (picture_radif_ == 1) page_counter_->setText(QStringLiteral("1 از ") + QString::number(picture_count_));
    }
    if (files_ && kind_.reply_file_kind == 0) {
        for (const item_file& f : store_->files()) {
            QStringList cells;
            for (const QString& c : files_->column_names())
                cells << (c == u"radif" ? QString::number(f.radif)
                          : c == u"desc" ? f.title
                          : c == u"path" ? f.path
                          : c == u"pasokh" ? f.answer
                                           : QString());
            files_->add_row(cells);
        }
    }
    if (item_files_) {
        for (const item_file& f : store_->files()) item_files_->add_row({f.path, f.title, {}, {}});
        // From the received items the reply grid starts empty, ready for the answer's files.
        if (!it.answerable || it.substitute)
            for (const item_file& f : store_->reply_files()) files_->add_row({{}, f.path, f.title, {}});
    }
    const auto values = store_->fields();
    if (values) {
        for (auto i = values->begin(); i != values->end(); ++i) {
            QWidget* w = boxes_.value(i.key());
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(i.value());
            if (auto* c = qobject_cast<QCheckBox*>(w)) c->setChecked(i.value() == u"1");
        }
    }
    // The notes of the history rows are looked up under the item's number; an archive, e-mail or
    // fax whose item row is missing shows no marks. The internal copy form looks up the marks of
    // its copy rows under the item's number, whatever the letter row.
    const bool marks = values.has_value() || kind_.screen == u"dabir_auto_sanad_nameh_int_arja" ||
                       kind_.screen == u"dabir_auto_sanad_car";
    for (size_t i = 0; i < kind_.history.size(); ++i) {
        widgets::data_grid* g = history_[i];
        g->clear_rows();
        const bool copy_rows = kind_.screen == u"dabir_auto_sanad_nameh_int_copy" && kind_.history[i].note_no == 3;
        for (const history_row& r : store_->history(kind_.history[i], marks || copy_rows ? it.sanad : 0))
            g->add_row({r.faras, r.date, r.olaviat, r.arja, r.aghdam, r.pasokh, r.return_date, r.voice ? u("دارد") : QString(),
                        r.sign ? u("دارد") : QString(), QString::number(r.radif)});
    }
}

bool detail_form::show_page(int radif, bool last_instead) {
    if (!store_) return false;
    // A page missing or empty leaves the viewer and the shown page as they were.
    const auto p = store_->page(radif, last_instead);
    if (!p || !viewer_->set_bytes(p->second)) return false;
    viewer_->set_fit(false);
    picture_radif_ = p->first;
    return true;
}

void detail_form::next_page() {
    if (!page_counter_) return;
    const int n = picture_radif_ + 1;
    if (n > picture_count_) return;
    page_counter_->setText(QString::number(n) + QStringLiteral(" از ") + QString::number(picture_count_));
    guarded(this, QStringLiteral("picture_next"), [this, n] { show_page(n, true); });
}

void detail_form::previous_page() {
    if (!page_counter_) return;
    const int n = picture_radif_ - 1;
    if (n <= 0) return;
    page_counter_->setText(QString::number(n) + QStringLiteral(" از ") + QString::number(picture_count_));
    guarded(this, QStringLiteral("picture_pre"), [this, n] { show_page(n, false); });
}

void detail_form::open_file_row(widgets::data_grid* g, int key, int kind, bool copy) {
    Q_UNUSED(g);
    if (!store_) return;
    // A copy asks for its folder before the file is read.
    QString folder;
    if (copy) {
        folder = choose_folder(this, current_session());
        if (folder.isEmpty()) return;
    }
    std::optional<std::pair<QByteArray, QString>> d;
    try {
        d = store_->file_data(kind, key);
    } catch (const std::exception&) {
        // A copy that fails anywhere on its way says so in its own words; an open goes to the
        // caller's error trap.
        if (!copy) throw;
        active_prompts().notice(this, copy_failed);
        return;
    }
    if (!d) {
        active_prompts().notice(this, not_stored);
        return;
    }
    if (!copy) {
        open_stored_file(this, d->first, d->second);
        return;
    }
    const QString target = free_copy_name(folder, d->second.isEmpty() ? QString::number(key) : d->second);
    QFile f(target);
    if (!f.open(QIODevice::WriteOnly) || f.write(d->first) != d->first.size()) {
        f.remove();
        active_prompts().notice(this, copy_failed);
        return;
    }
    active_prompts().notice(this, copied + QDir::toNativeSeparators(target));
}

void detail_form::open_history_note(const history_source& h, widgets::data_grid* g, int row, const QString& column) {
    if (column != u"sound" && column != u"sign") return;
    if (!store_ || row < 0 || row >= g->row_count()) return;
    guarded(this, column, [&] {
        const int radif = g->text(row, QStringLiteral("radif")).toInt();
        const bool voice = column == u"sound";
        const auto note = store_->note(voice, h.note_no, radif);
        if (!note) {
            active_prompts().notice(this, voice ? u(" صدايي ذخيره نشده است ") : u(" فايل يادداشت ذخيره نشده است "));
            return;
        }
        if (voice) {
            play_voice(*note);
        } else {
            sign_view v(*note, this);
            show_form(&v, form_kind::dialog);
        }
    });
}

void detail_form::record_voice() {
    voice_recorder r(wav_path_, this);
    show_form(&r, form_kind::dialog);
    wav_path_ = r.result();
}

void detail_form::draw_signature() {
    signature_pad pad(sign_path_, this);
    show_form(&pad, form_kind::dialog);
    sign_path_ = pad.result();
}

void detail_form::seen_box(QCheckBox* box, QCheckBox* other, const QString& word) {
    auto unticked = [this](const QString& w) {
        if (answer_->toPlainText() == w) answer_->clear();
    };
    if (box->isChecked()) {
        if (other && other->isChecked()) {
            other->setChecked(false);
            unticked(other == roat_ ? seen_text() : u("بيان شد"));
        }
        if (answer_->toPlainText().isEmpty()) answer_->setPlainText(word);
    } else {
        unticked(word);
    }
}

bool detail_form::keep_letter_copy(bool tell) {
    if (!store_) return false;
    // The document is opened from a copy the form keeps, so that what is changed in it is stored
    // back with the answer.
    if (!letter_path_.isEmpty() && QFile::exists(letter_path_)) return true;
    const auto body = store_->letter_body();
    if (!body) {
        if (tell) active_prompts().notice(this, not_stored);
        return false;
    }
    if (!letter_folder_.isValid()) return false;
    letter_path_ = QDir(letter_folder_.path()).filePath(QStringLiteral("letter.doc"));
    QFile f(letter_path_);
    if (!f.open(QIODevice::WriteOnly) || f.write(*body) != body->size()) {
        letter_path_.clear();
        if (tell) active_prompts().notice(this, QStringLiteral(" فايل باز نگرديد "));
        return false;
    }
    return true;
}

void detail_form::open_letter() {
    if (keep_letter_copy(true)) open_file(this, letter_path_);
}

detail_answer detail_form::answer() const {
    detail_answer a;
    a.text = answer_->toPlainText();
    if (auto* b = qobject_cast<QCheckBox*>(boxes_.value(QStringLiteral("mbatel")))) a.cancelled = b->isChecked();
    if (recipients_) a.rows = recipients_->rows();
    auto text = [this](const char* box) {
        auto* e = qobject_cast<QLineEdit*>(boxes_.value(QString::fromLatin1(box)));
        return e ? e->text() : QString();
    };
    a.register_number = text("mdaftar_num");
    a.title = text("mname_gir");
    a.subject = text("mmozoh");
    a.remarks = text("mattach");
    a.voice_path = wav_path_;
    a.sign_path = sign_path_;
    if (files_ && kind_.referred_file_kind > 0)
        for (int r = 0; r < files_->row_count(); ++r) {
            item_file f;
            f.radif = files_->text(r, QStringLiteral("radif")).toInt();
            f.answer = files_->text(r, QStringLiteral("pasokh"));
            a.files.push_back({f, files_->text(r, QStringLiteral("select")) == u"1"});
        }
    if (files_ && kind_.reply_file_kind > 0)
        for (int r = 0; r < files_->row_count(); ++r) {
            const QString path = files_->text(r, QStringLiteral("path"));
            const QString desc = files_->text(r, QStringLiteral("desc"));
            // The row the grid keeps ready for typing is no file until something is in it.
            if (r == files_->row_count() - 1 && path.trimmed().isEmpty() && desc.trimmed().isEmpty()) continue;
            a.reply_files.push_back({path, desc});
        }
    a.letter_body_path = letter_path_;
    return a;
}

bool detail_form::save() {
    if (!store_ || !save_->isEnabled()) return false;
    bool done = false;
    guarded(this, QStringLiteral("m_update"), [this, &done] {
        if (!active_prompts().yes_no(this, sure)) return;
        // The draft's document is stored again with every answer, opened and changed or not.
        if (kind_.letter_body) keep_letter_copy(false);
        const QString stored = store_->save(answer());
        cartable_link::answered(item_->inbox, stored);
        done = true;
    });
    if (!done) return false;
    delete_note_files();
    wav_path_.clear();
    sign_path_.clear();
    accept();
    return true;
}

void register_detail_forms() {
    for (const detail_kind& k : detail_kinds()) {
        const detail_kind* kind = &k;
        screen_registry::add(k.screen, [kind](QWidget* parent) -> QWidget* {
            std::optional<detail_item> item;
            if (const auto handed = cartable_link::take(kind->inbox_kind))
                item = detail_item{handed->document, handed->inbox,       handed->radif,      handed->subject.trimmed(),
                                   handed->sender.trimmed(), handed->answerable, handed->substitute};
            auto* form = new detail_form(*kind, item, parent);
            // Each opening builds the form afresh; closing it removes it with its note files.
            form->setAttribute(Qt::WA_DeleteOnClose);
            return form;
        });
    }
}

}  // namespace office
