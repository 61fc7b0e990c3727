#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

// SQLite's SUM() of a group's values, made from the values taken in any order (a read in parts,
// or one that meets the rows in another order than the grouped statement did).
//
// SQLite adds whole numbers exactly and gives their sum as one; once any value is a real (a
// decimal text such as "2.50" reads as one), it gives the sum of every value added as a binary
// number in the order the statement met them, and the last digit of such a sum may depend on that
// order. The sum is given only where it cannot: every value is a whole number or a fraction with a
// power of two below it up to 2^8 (a half, a quarter, ... such as "2.50" or "0.125"), and their
// magnitudes add up to less than 2^53 such steps, so that every partial sum is held exactly
// whatever the order. Whole numbers alone are summed exactly up to the limit of 64 bits. A value
// that it cannot judge so (another kind of text, a blob, a decimal that no binary number holds)
// leaves the sum unproven: the caller then reads it as the grouped statement does.
namespace reports {

class order_free_sum {
public:
    // One value of each storage class, as SQLite's SUM() takes it.
    void add_integer(qint64 v) {
        ++count_;
        const __int128 w = __int128(v);
        integer_ += w;
        magnitude_ += w < 0 ? -w : w;
    }
    void add_real(double d) {
        ++count_;
        approx_ = true;
        const double scaled = std::ldexp(d, step_bits);
        if (!std::isfinite(scaled) || scaled != std::trunc(scaled) || std::fabs(scaled) > 9007199254740992.0) {
            proven_ = false;
            return;
        }
        add_steps(__int128(qint64(scaled)));
    }
    void add_null() {}
    // A text as SQLite reads it as a number: a whole number ("-12", "007") as an integer, a
    // decimal ("2.50") as a real. Anything else (blanks, a sign '+', an exponent) is not judged.
    void add_text(std::string_view t) {
        size_t i = 0;
        const bool minus = !t.empty() && t[0] == '-';
        if (minus) i = 1;
        __int128 digits = 0;
        int whole = 0, fraction = 0;
        bool point = false;
        for (; i < t.size(); ++i) {
            const char ch = t[i];
            if (ch == '.' && !point) {
                point = true;
                continue;
            }
            if (ch < '0' || ch > '9') return unjudged();
            digits = digits * 10 + (ch - '0');
            (point ? fraction : whole) += 1;
            if (whole + fraction > 18) return unjudged();
        }
        if (whole == 0 || (point && fraction == 0)) return unjudged();
        if (minus) digits = -digits;
        if (!point) return add_integer(qint64(digits));
        ++count_;
        approx_ = true;
        __int128 ten = 1;
        for (int k = 0; k < fraction; ++k) ten *= 10;
        const __int128 steps = digits * (__int128(1) << step_bits);
        if (steps % ten != 0) {
            proven_ = false;
            return;
        }
        add_steps(steps / ten);
    }
    // Any other value (a blob): not judged.
    void add_other() { unjudged(); }
    // One value of a row_set: `type` as SQL's typeof() names its storage class.
    void add(const QVariant& type, const QVariant& v) {
        const QString t = type.toString();
        if (t == QLatin1String("null"))
            add_null();
        else if (t == QLatin1String("integer"))
            add_integer(v.toLongLong());
        else if (t == QLatin1String("real"))
            add_real(v.toDouble());
        else if (t == QLatin1String("text"))
            add_text(v.toString().toUtf8().toStdString());
        else
            add_other();
    }
    // The sum of another part's values (of the same group), `times` over: a code's lines that the
    // statement met once for each of the code's joined rows.
    void add(const order_free_sum& o, int times = 1) {
        for (int k = 0; k < times; ++k) {
            count_ += o.count_;
            approx_ = approx_ || o.approx_;
            proven_ = proven_ && o.proven_;
            integer_ += o.integer_;
            magnitude_ += o.magnitude_;
            steps_ += o.steps_;
            step_magnitude_ += o.step_magnitude_;
        }
    }

    // Whether value() is the sum SQLite gave, whatever the order of the values.
    bool proven() const {
        if (!proven_) return false;
        if (!approx_) return magnitude_ < (__int128(1) << 63);
        return magnitude_ <= real_limit && step_magnitude_ + (magnitude_ << step_bits) <= real_limit;
    }
    // The sum as the grouped statement read it: NULL (a null text) without values, a whole number
    // as qlonglong, a sum with a real in it as double. Only meaningful when proven().
    QVariant value() const {
        if (count_ == 0) return QVariant(QMetaType(QMetaType::QString));
        if (!approx_) return QVariant(qlonglong(integer_));
        return QVariant(std::ldexp(double(steps_ + (integer_ << step_bits)), -step_bits));
    }

private:
    static constexpr int step_bits = 8;
    static constexpr __int128 real_limit = __int128(1) << 53;

    void add_steps(__int128 s) {
        steps_ += s;
        step_magnitude_ += s < 0 ? -s : s;
    }
    void unjudged() {
        ++count_;
        approx_ = true;
        proven_ = false;
    }

    qint64 count_ = 0;
    bool approx_ = false, proven_ = true;
    __int128 integer_ = 0, magnitude_ = 0;     // the whole numbers
    __int128 steps_ = 0, step_magnitude_ = 0;  // the reals, in 2^-8 steps
};

}  // namespace reports
