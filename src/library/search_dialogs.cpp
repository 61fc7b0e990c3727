/*
 * Builds the search dialogs on a common base and carries the user's answer through the shared
 * session state. A constructor fills the controls from the session, and the OK handler writes them
 * back before it accepts, so the fields are complete once the dialog closes. The base makes the
 * phrase field and the buttons; each derived constructor adds its own options and then places the
 * buttons.
 */
#include "library/search_dialogs.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/widgets/button_pictures.h"

search_dialog_base::search_dialog_base(const QString& object_name, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(object_name);
    setWindowTitle(caption);
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    v->addWidget(text1_);
    // The buttons are only created here. Derived constructors put them in the layout, after their
    // own options, so that they end up at the bottom.
    ok_ = new QPushButton(widgets::picture_of(widgets::picture::confirm), QString(), this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setDefault(true);
    anseraf_ = new QPushButton(widgets::picture_of(widgets::picture::cancel), QString(), this);
    anseraf_->setObjectName(QStringLiteral("anseraf"));
    // on_ok is looked up when the click comes, by which time the derived object is complete, so
    // its override runs.
    connect(ok_, &QPushButton::clicked, this, [this] { on_ok(); });
    connect(anseraf_, &QPushButton::clicked, this, [this] { on_cancel(); });
    // Where the last search of the session left it (at first the screen's top left corner).
    const session_state& s = current_session();
    set_placement(this, {.own_place = true});
    move(s.search_form_left, s.search_form_top);
    text1_->setText(s.search_text);
}

void search_dialog_base::add_combination_options(QWidget* host) {
    ssframe1_ = new QGroupBox(host);
    ssframe1_->setObjectName(QStringLiteral("SSFrame1"));
    auto* h = new QHBoxLayout(ssframe1_);
    tarkib_ = new QCheckBox(QStringLiteral("ترکيبي"), ssframe1_);
    tarkib_->setObjectName(QStringLiteral("TARKIB"));
    or1_ = new QCheckBox(QStringLiteral("OR"), ssframe1_);
    or1_->setObjectName(QStringLiteral("OR1"));
    and1_ = new QCheckBox(QStringLiteral("AND"), ssframe1_);
    and1_->setObjectName(QStringLiteral("AND1"));
    h->addWidget(tarkib_);
    h->addWidget(or1_);
    h->addWidget(and1_);
    // AND and OR exclude each other; the combined option switches them on and off.
    connect(and1_, &QCheckBox::clicked, this, [this](bool on) { or1_->setChecked(!on); });
    // clicked comes from the user's action and not from setChecked, so the two handlers do not set
    // each other off. Clearing a checked OR passes false and checks AND, so a click leaves exactly
    // one of them on.
    connect(or1_, &QCheckBox::clicked, this, [this](bool on) { and1_->setChecked(!on); });
    // Switching the option on starts with AND checked and OR clear; switching it off clears and
    // disables both. That both-clear state is possible because setChecked does not run the
    // handlers above.
    connect(tarkib_, &QCheckBox::clicked, this, [this](bool on) {
        and1_->setEnabled(on);
        or1_->setEnabled(on);
        and1_->setChecked(on);
        or1_->setChecked(false);
        if (label1_) label1_->setVisible(on);
    });
}

// Needs the boxes made by add_combination_options, which must therefore be called first. With the
// session's initial zeros, the combined option is off and OR is checked.
void search_dialog_base::read_options_from_session() {
    const session_state& s = current_session();
    tarkib_->setChecked(s.search_tarkib != 0);
    or1_->setChecked(s.search_or_flag == 0);
    and1_->setChecked(s.search_or_flag != 0);
    // setChecked does not emit clicked, so the warning has to be matched to the option here. The
    // filter dialog has no such label.
    if (label1_) label1_->setVisible(tarkib_->isChecked());
}

void search_dialog_base::write_options_to_session() {
    session_state& s = current_session();
    s.search_tarkib = tarkib_->isChecked() ? 1 : 0;
    // Only a checked OR gives 0. After the combined option is switched off both boxes are clear,
    // so 1 is stored and the next dialog opens with AND checked.
    s.search_or_flag = or1_->isChecked() ? 0 : 1;
}

// x() and y() include the window frame, as move() does in the constructor, so the dialog does not
// drift by the frame's size from one opening to the next.
void search_dialog_base::remember_position() {
    session_state& s = current_session();
    s.search_form_left = x();
    s.search_form_top = y();
}

void search_dialog_base::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (screen_activated(this, e)) text1_->setFocus();
}

// Leaves the phrase and the options in the session as they were; edits made in the dialog are
// dropped.
void search_dialog_base::on_cancel() {
    current_session().search_ok = 0;
    remember_position();
    reject();
}

find_string::find_string(QWidget* parent)
    : search_dialog_base(QStringLiteral("find_string"), QStringLiteral("جستجوي عبارت"), parent) {
    // The cast holds because the base constructor installed a QVBoxLayout, with the phrase field
    // already at its top.
    auto* v = static_cast<QVBoxLayout*>(layout());
    auto* picture1 = new QGroupBox(this);
    picture1->setObjectName(QStringLiteral("picture1"));
    auto* h = new QHBoxLayout(picture1);
    sscheck1_ = new QCheckBox(QStringLiteral("از محل جاري"), picture1);
    sscheck1_->setObjectName(QStringLiteral("SSCheck1"));
    sscheck2_ = new QCheckBox(QStringLiteral("از ابتدا"), picture1);
    sscheck2_->setObjectName(QStringLiteral("SSCheck2"));
    h->addWidget(sscheck1_);
    h->addWidget(sscheck2_);
    // Each box sets the other to its opposite, so one starting point stays chosen even when the
    // user clears the checked box.
    connect(sscheck1_, &QCheckBox::clicked, this, [this](bool on) { sscheck2_->setChecked(!on); });
    connect(sscheck2_, &QCheckBox::clicked, this, [this](bool on) { sscheck1_->setChecked(!on); });
    v->addWidget(picture1);
    add_combination_options(this);
    v->addWidget(ssframe1_);
    label1_ = new QLabel(QStringLiteral("جستجو در اين حالت ممکن است وقتگير باشد"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    v->addWidget(label1_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(anseraf_);
    v->addLayout(buttons);

    // Must follow the creation of the option boxes and of label1_; run earlier, it would use null
    // boxes or leave the warning's visibility unset.
    read_options_from_session();
    // Any value but 1 means from the beginning, which covers the initial 0 and the 2 that
    // find_string_sale stores.
    const bool from_current = current_session().search_option == 1;
    sscheck1_->setChecked(from_current);
    sscheck2_->setChecked(!from_current);
}

void find_string::on_ok() {
    session_state& s = current_session();
    s.search_ok = 1;
    s.search_text = text1_->text();
    s.search_option = sscheck1_->isChecked() ? 1 : 2;
    remember_position();
    write_options_to_session();
    accept();
}

filter_string::filter_string(QWidget* parent)
    : search_dialog_base(QStringLiteral("filter_string"), QStringLiteral("فيلتر نمودن گزارش"), parent) {
    auto* v = static_cast<QVBoxLayout*>(layout());
    add_combination_options(this);
    v->addWidget(ssframe1_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(anseraf_);
    v->addLayout(buttons);
    read_options_from_session();
}

// Leaves search_option alone, so the starting point chosen in the last find dialog survives a
// filter.
void filter_string::on_ok() {
    session_state& s = current_session();
    s.search_ok = 1;
    s.search_text = text1_->text();
    remember_position();
    write_options_to_session();
    accept();
}

// Never calls add_combination_options, so the option boxes stay null here and the methods that
// read or write them must not be called.
find_string_sale::find_string_sale(QWidget* parent)
    : search_dialog_base(QStringLiteral("find_string_sale"), QStringLiteral("جستجوي عبارت"), parent) {
    auto* v = static_cast<QVBoxLayout*>(layout());
    // The third button acts on the lists of a screen with tabs and grids, which this dialog has
    // none of: pressing it leaves everything as it stands.
    auto* extra = new QPushButton(this);
    extra->setObjectName(QStringLiteral("SSDBCommand1"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(extra);
    buttons->addWidget(ok_);
    buttons->addWidget(anseraf_);
    v->addLayout(buttons);
}

void find_string_sale::on_ok() {
    session_state& s = current_session();
    s.search_ok = 1;
    s.search_text = text1_->text();
    // The search always starts from the first row. search_tarkib and search_or_flag keep what an
    // earlier dialog stored.
    s.search_option = 2;
    remember_position();
    accept();
}
