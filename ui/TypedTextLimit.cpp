#include "TypedTextLimit.h"

#include <algorithm>

namespace tuvek {

TypedTextLimit::TypedTextLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}

QValidator::State TypedTextLimit::validate(QString& input, int& cursor) const {
    if (programChange_) {
        return Acceptable;
    }
    return Apply(textBefore_, input, cursor, limit_);
}

QValidator::State TypedTextLimit::Apply(const QString& before, QString& after, int& cursor,
                                        int limit) {
    if (after.size() <= limit) {
        return Acceptable;
    }
    // The change is told apart from the texts alone: what both share at the start and at
    // the end was kept, the rest of `before` was removed and the rest of `after` inserted.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix]) {
        ++prefix;
    }
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    const qsizetype kept = prefix + suffix;
    const qsizetype inserted = after.size() - kept;
    qsizetype room = std::max<qsizetype>(0, limit - kept);
    if (inserted <= room) {
        return Acceptable;
    }
    if (room > 0 && after[prefix + room - 1].isHighSurrogate()) {
        --room;
    }
    if (room == 0) {
        return Invalid;
    }
    after = after.left(prefix + room) + after.right(suffix);
    cursor = static_cast<int>(prefix + room);
    return Acceptable;
}

}  // namespace tuvek
