// The result-list tab of the person screens: the list with its indicator columns, the print
// choices, the batch sales agent, the hand-over to the messaging screens and the person group.

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/show_form.h"
#include "masterdata/persons/person_group_store.h"
#include "masterdata/persons/person_screen.h"
#include "masterdata/persons/person_screen_layout.h"
#include "masterdata/screen_prompts.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/named_controls.h"
#include "shell/screen_registry.h"

namespace masterdata::persons {

namespace {

// The caption of each send screen, for the notice shown while it is not built yet.
QString channel_caption(channel ch) {
    switch (ch) {
        case channel::fax: return QStringLiteral("ارسال فکس");
        case channel::sms: return QStringLiteral("ارسال پيام کوتاه");
        case channel::email: return QStringLiteral("ارسال ايميل");
    }
    return {};
}

}  // namespace

QWidget* person_screen::build_list_tab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    list_ = new widgets::data_grid(page);
    list_->setObjectName(QStringLiteral("SSDBGrid3"));
    list_->set_read_only(true);
    // The result's current row and row count go to the main window's record boxes as it moves.
    list_->set_shows_position(true);
    const bool n = natural();
    list_->set_columns(
        {widgets::make_column(QStringLiteral("internet"), QStringLiteral("سايت"), 120, false),
         widgets::make_column(QStringLiteral("e_mail"), QStringLiteral("e_mail"), 120, false),
         widgets::make_column(QStringLiteral("address"), QStringLiteral("آدرس"), 200, false),
         // The legal screen names four of its columns as its saved grid layouts key them.
         n ? widgets::make_column(QStringLiteral("post_code"), QStringLiteral("كد پستي"), 90, false)
           : widgets::make_column(QStringLiteral("code_post"), QStringLiteral("كد پستي"), 90, false)
                 .with_field(QStringLiteral("post_code")),
         widgets::make_column(QStringLiteral("nahiyeh"), QStringLiteral("ناحيه"), 80),
         widgets::make_column(QStringLiteral("mantageh"), QStringLiteral("منطقه"), 80),
         widgets::make_column(QStringLiteral("city"), QStringLiteral("شهر"), 80, false),
         widgets::make_column(QStringLiteral("ostan"), QStringLiteral("استان"), 80, false),
         widgets::make_column(QStringLiteral("artabat"), QStringLiteral("ارتباط"), 80),
         n ? widgets::make_column(QStringLiteral("shoghol"), QStringLiteral("شغل"), 80)
           : widgets::make_column(QStringLiteral("name"), QStringLiteral("بخش"), 80).with_field(QStringLiteral("bakhsh")),
         n ? widgets::make_column(QStringLiteral("tabag"), QStringLiteral("طبقه"), 80)
           : widgets::make_column(QStringLiteral("shoghol"), QStringLiteral("فعاليت"), 80)
                 .with_field(QStringLiteral("faliat")),
         n ? widgets::make_column(QStringLiteral("family"), QStringLiteral("نام خانوادگي"), 140)
           : widgets::make_column(QStringLiteral("tabag"), QStringLiteral("طبقه"), 80),
         n ? widgets::make_column(QStringLiteral("name"), QStringLiteral("نام"), 100)
           : widgets::make_column(QStringLiteral("family"), QStringLiteral("نام"), 160),
         n ? widgets::make_column(QStringLiteral("laghab"), QStringLiteral("عنوان"), 60)
           : widgets::make_column(QStringLiteral("onvan"), QStringLiteral("عنوان"), 60).with_field(QStringLiteral("laghab")),
         widgets::make_column(QStringLiteral("serial"), QStringLiteral("سريال"), 80),
         widgets::make_column(QStringLiteral("hasab"), QStringLiteral("حساب تفصيلي"), 90),
         widgets::make_column(QStringLiteral("atabar"), QStringLiteral("مبلغ اعتبار"), 100),
         widgets::make_column(QStringLiteral("economy"), QStringLiteral("کد اقتصادي"), 100),
         n ? widgets::make_column(QStringLiteral("tel"), QStringLiteral("تلفن"), 160)
           : widgets::make_column(QStringLiteral("attach"), QStringLiteral("توضيحات"), 120),
         n ? widgets::make_column(QStringLiteral("attach"), QStringLiteral("توضيحات"), 120)
           : widgets::make_column(QStringLiteral("tel"), QStringLiteral("تلفن"), 160),
         widgets::make_column(QStringLiteral("mobile"), QStringLiteral("موبايل"), 100),
         widgets::make_column(QStringLiteral("fax"), QStringLiteral("فاکس"), 110),
         widgets::make_column(QStringLiteral("shenaseh"), QStringLiteral("شناسه ملي"), 100),
         widgets::make_column(QStringLiteral("date"), QStringLiteral("تاريخ ايجاد"), 90),
         widgets::make_column(QStringLiteral("kharej"), n ? QStringLiteral("خارجي") : QStringLiteral("شرکت خارجي"), 60),
         widgets::make_column(QStringLiteral("active"), QStringLiteral("فعال"), 50)});
    // The thirty indicator columns: captioned by the first thirty indicator kinds, hidden until
    // "اطلاعات شاخص" shows them.
    const db::row_set& kinds = indicator_kinds_->rows();
    for (int k = 1; k <= 30; ++k) {
        const QString caption = k <= kinds.record_count() ? kinds.value_at(k - 1, 0).toString().trimmed() : QString();
        list_->add_column(widgets::make_column(QStringLiteral("shakhes%1").arg(k), caption, 90, false));
    }
    v->addWidget(list_, 1);

    auto* options = new QHBoxLayout;
    for (const auto& [name, caption] :
         std::initializer_list<std::pair<const char*, const char*>>{{"tabag", "طبقه بندي"},
                                                                    {"city", "استان ..."},
                                                                    {"post", "آدرس / كد پستي"},
                                                                    {"memail", "ايميل / سايت"},
                                                                    {"label", "ليبل"},
                                                                    {"tel", "تلفن"},
                                                                    {"desc", "توضيحات"},
                                                                    {"address", "آدرس / کد اقتصادي"}}) {
        // The natural screen's label box reads "ليبل " as its printed lists name it.
        const QString text = natural() && QLatin1String(name) == QLatin1String("label") ? QStringLiteral("ليبل ")
                                                                                         : QString::fromUtf8(caption);
        auto* c = widgets::check_box(page, name, text);
        checks_.insert(QStringLiteral("print_") + QString::fromLatin1(name), c);
        options->addWidget(c);
    }
    checks_.value(QStringLiteral("print_tabag"))->setChecked(true);
    auto* indicators = new QCheckBox(QStringLiteral("اطلاعات شاخص"), page);
    indicators->setObjectName(QStringLiteral("shakhes"));
    checks_.insert(QStringLiteral("shakhes"), indicators);
    options->addWidget(indicators);
    options->addStretch(1);
    v->addLayout(options);
    connect(indicators, &QCheckBox::toggled, this, [this](bool on) {
        for (int k = 1; k <= 30; ++k) list_->set_column_visible(QStringLiteral("shakhes%1").arg(k), on);
    });

    auto* actions = new QHBoxLayout;
    // The printed lists' comment line, kept while the screen is open; only the print's comment
    // dialog edits it, so it is never shown.
    comment_ = new QLineEdit(page);
    comment_->setObjectName(QStringLiteral("comment"));
    comment_->hide();
    actions->addStretch(1);
    // The batch sales agent: an agent chosen by name from the agents list.
    auto* frame = new QWidget(page);
    frame->setObjectName(QStringLiteral("SSFrame1"));
    auto* fh = new QHBoxLayout(frame);
    fh->setContentsMargins(0, 0, 0, 0);
    auto* agent = new person_list_box(frame);
    agent->setObjectName(QStringLiteral("person_sale_list2"));
    agent->setEditable(true);
    agent->setInsertPolicy(QComboBox::NoInsert);
    agent->setMinimumWidth(180);
    combos_.insert(agent->objectName(), agent);
    refuse_leaving(agent, [this, agent] {
        return agent->currentText().trimmed().isEmpty() || !agent_code_of(agent).isEmpty();
    }, text::list_entry_invalid());
    QPushButton* set_agent =
        widgets::push_button(frame, "m_update1", QStringLiteral("ثبت نماينده فروش بر روي اطلاعات اشخاص"));
    widgets::show_picture(set_agent, widgets::picture::save);
    fh->addWidget(agent);
    fh->addWidget(set_agent);
    actions->addWidget(frame);
    v->addLayout(actions);

    auto* sends = new QHBoxLayout;
    QPushButton* fax = widgets::push_button(page, "winfax", QStringLiteral("ارسال فکس"));
    QPushButton* sms = widgets::push_button(page, "sms", QStringLiteral("ارسال پيام کوتاه"));
    QPushButton* mail = widgets::push_button(page, "outlook", QStringLiteral("ارسال ايميل"));
    widgets::show_picture(fax, widgets::picture::fax);
    widgets::show_picture(sms, widgets::picture::letter_out);
    widgets::show_picture(mail, widgets::picture::email);
    for (QPushButton* b : {fax, sms, mail}) sends->addWidget(b);
    sends->addStretch(1);
    v->addLayout(sends);

    connect(set_agent, &QPushButton::clicked, this, [this] { set_agent_for_list(); });
    connect(fax, &QPushButton::clicked, this, [this] { send_to(channel::fax); });
    connect(sms, &QPushButton::clicked, this, [this] { send_to(channel::sms); });
    connect(mail, &QPushButton::clicked, this, [this] { send_to(channel::email); });
    return page;
}

void person_screen::connect_tabs() {
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        // A person being entered cannot be left for the other tabs.
        if (adding() && i != 0) {
            tabs_->setCurrentIndex(0);
            return;
        }
        guarded(QStringLiteral("SSTab1"), [this, i] {
            // Back on the entry tab the list's current person is taken over; never the one being
            // entered (the tab came back by itself), and typed edits only when the user agrees.
            if (i == 0 && !adding() && list_->current_row() >= 0) {
                const QString code = list_->text(list_->current_row(), QStringLiteral("serial")).trimmed();
                // The natural screen compares with the code in the code box, the legal one with
                // the person shown.
                const QString shown =
                    natural() ? edits_.value(QStringLiteral("mserial"))->text().trimmed() : stored_code();
                if (code != shown && may_drop_edits()) show_or_empty(code);
            }
            // The list stands on the person shown. One it does not hold leaves the natural list on
            // its first row when the current row's code is above the shown one, else on its last
            // row; the legal list on its last row when the current code is above, else its first.
            if (i == 2)
                stand_on_shown(list_, QStringLiteral("serial"),
                               natural() ? unlisted_shown::last_when_below : unlisted_shown::last_when_above);
            if (i == picture_tab) show_gallery_tab();
        });
    });
}

void person_screen::point_list_at(const QString& code) {
    for (int r = 0; r < list_->row_count(); ++r)
        if (list_->text(r, QStringLiteral("serial")).trimmed() == code.trimmed()) {
            list_->set_current(r, QStringLiteral("serial"));
            return;
        }
}

void person_screen::set_agent_for_list() {
    if (!can_update()) return;
    guarded(QStringLiteral("m_update1"), [this] {
        const bool n = natural();
        const QStringList listed = codes_of_rows(shown_rows());
        if (listed.isEmpty()) {
            prompts().message(this, n ? QStringLiteral(" اشخاص انتخاب نشده است ") : QStringLiteral("اشخاص انتخاب نشده است"));
            return;
        }
        QComboBox* box = combos_.value(QStringLiteral("person_sale_list2"));
        if (box->currentText().trimmed().isEmpty()) {
            prompts().message(this, n ? QStringLiteral(" نماينده فروش انتخاب نشده است ")
                                      : QStringLiteral("نماينده فروش انتخاب نشده است"));
            focus_field(QStringLiteral("person_sale_list2"));
            return;
        }
        const QString agent = agent_code_of(box);
        if (agent.isEmpty()) {
            prompts().message(this, text::list_entry_invalid());
            focus_field(QStringLiteral("person_sale_list2"));
            return;
        }
        const QString first =
            n ? QStringLiteral(" نماينده فروش انتخاب شده بر روي کليه اطلاعات اشخاص انتخاب و ليست شده ثبت ميگردد ")
              : QStringLiteral("نماينده فروش انتخاب شده بر روي کليه اطلاعات اشخاص انتخاب و ليست شده ثبت ميگردد");
        const QString sure = n ? QStringLiteral(" آيا شما مطمئن هستيد ؟ ") : QStringLiteral("آيا شما مطمئن هستيد ؟");
        if (!prompts().yes_no(this, first + QStringLiteral("\r\r") + sure)) return;
        if (!prompts().yes_no(this, (n ? QStringLiteral(" مجددا ") : QStringLiteral("مجددا")) + QStringLiteral("\r\r") + sure))
            return;
        store_.set_sales_agent(listed, agent);
        if (list_->row_count() > 0) list_->set_current(0, QStringLiteral("serial"));
        prompts().notice(this, n ? QStringLiteral(" ثبت شد ") : QStringLiteral("ثبت شد"));
    });
}

void person_screen::store_as_group() {
    // The members are the rows the list shows, in the order it shows them.
    const QStringList listed = codes_of_rows(shown_rows());
    if (listed.isEmpty()) return;
    guarded(QStringLiteral("sendto"), [this, listed] {
        const QString question =
            natural() ? store_as_group_question
                      : QStringLiteral("ليست اشخاص انتخاب شده به عنوان يک مجموعه اشخاص تعريف ميگردد") +
                            QStringLiteral("\r\r") + QStringLiteral("ادامه ......");
        if (!prompts().yes_no(this, question)) return;
        person_group_store(master_context::from(session())).store_list_as_group(listed, kind());
        if (list_->row_count() > 0) list_->set_current(0, QStringLiteral("serial"));
        prompts().notice(this, saved_text());
    });
}

void person_screen::send_to(channel ch) {
    guarded(QStringLiteral("send"), [this, ch] {
        if (!session().has_right(channel_right(ch))) {
            prompts().notice(this, no_access);
            return;
        }
        // The recipients are the persons the list shows, in its order. An empty list leaves the
        // waiting recipients of the channel as they are; the send screen opens all the same.
        if (list_->row_count() > 0) {
            recipient_handover::instance().put(ch, recipients_of(shown_rows(), ch));
            list_->set_current(0, QStringLiteral("serial"));
        }
        // The send screen takes the recipients when it opens: the legal screen waits for it
        // (modally), the natural one opens it beside its own work.
        open_named_screen_on(this, channel_screen(ch), channel_caption(ch), {},
                             natural() ? form_kind::by_type : form_kind::dialog);
    });
}

db::row_set person_screen::shown_rows() const {
    return rows_as_listed(result_, *list_, QStringLiteral("serial"));
}

void person_screen::print_layout(const QString& layout) {
    guarded(QStringLiteral("print"), [this, &layout] {
        printed_person_list p = print_person_list(layout, shown_rows(), session(), comment_->text());
        if (!p.message.isEmpty()) prompts().notice(this, p.message);
        auto* preview = new report::report_preview(std::move(p.document));
        preview->setAttribute(Qt::WA_DeleteOnClose);
        show_form(preview);
    });
}

}  // namespace masterdata::persons
