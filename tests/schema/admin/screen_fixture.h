#pragma once

#include <QDialog>
#include <deque>

#include "admin_fixture.h"
#include "schema/admin/admin_prompts.h"

namespace admin_fixture {

// Answers the screens' questions from a list and records everything they show.
class recording_prompts : public schema::admin::admin_prompts {
public:
    recording_prompts() { schema::admin::set_prompts(this); }
    ~recording_prompts() override { schema::admin::set_prompts(nullptr); }

    std::deque<bool> answers;  // next answers to questions; "yes" when empty
    QStringList questions, messages, notices, errors;

    void message(const QString& t) override { messages << t; }
    void message_big(const QString& t) override { messages << t; }
    void notice(const QString& t) override { notices << t; }
    bool confirm(const QString& t) override { return answer(t); }
    bool confirm_big(const QString& t) override { return answer(t); }
    void error(const std::exception_ptr& e, const QString& source) override {
        try {
            std::rethrow_exception(e);
        } catch (const db::db_error& d) {
            errors << source + QStringLiteral(": ") + d.message();
        } catch (const std::exception& x) {
            errors << source + QStringLiteral(": ") + QString::fromLocal8Bit(x.what());
        } catch (...) {
            errors << source;
        }
    }
    void open_modal(QDialog* screen) override { opened << screen->objectName(); }
    QStringList opened;

private:
    bool answer(const QString& t) {
        questions << t;
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace admin_fixture
