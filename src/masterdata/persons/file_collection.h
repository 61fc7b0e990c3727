#pragma once

#include "masterdata/master_data_screen.h"
#include "masterdata/persons/person_group_store.h"

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace widgets {
class data_grid;
}

namespace masterdata::persons {

// The person groups screen "مجموع اشخاص & اشخاص تجاري": numbered, named sets of persons.
class file_collection : public master_data_screen {
    Q_OBJECT
public:
    explicit file_collection(session_state& s, QWidget* parent = nullptr);

    bool chk_sanad() override;
    void empty_file() override;
    void copy_to_mem() override;
    bool chk_exist() override { return false; }

protected:
    std::optional<QString> first_code() override;
    std::optional<QString> last_code() override;
    std::optional<QString> next_code(const QString& after) override;
    std::optional<QString> previous_code(const QString& before) override;
    bool load_record(const QString& code) override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override;
    QString cannot_delete_text() const override { return {}; }
    QString delete_question_text() const override { return QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه "); }

private:
    person_group read_fields();
    void refresh_list();

    person_group_store store_;
    person_group shown_;
    QTabWidget* tabs_;
    QLineEdit *mserial_, *mname_, *old_name_;
    QPlainTextEdit* mattach_;
    widgets::data_grid *members_, *list_;
};

}  // namespace masterdata::persons
