#pragma once

#include <QString>

namespace documents {

// The centre and the sales agent to which a user's documents are confined ('' when none).
struct document_restrictions {
    QString centre;
    QString marketer;
    bool any() const { return !centre.trimmed().isEmpty() || !marketer.trimmed().isEmpty(); }
};

}  // namespace documents
