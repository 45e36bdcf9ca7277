#include "TypedTextLimit.h"

#include <algorithm>

namespace tuvek {

TypedTextLimit::TypedTextLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}

QValidator::State TypedTextLimit::validate(QString& input, int& cursor) const {
    if (programChange_) {
        return Acceptable;
    }
    return Apply(before_, input, cursor, limit_);
}

QValidator::State TypedTextLimit::Apply(const Field& before, QString& after, int& cursor,
                                        int limit) {
    const QString& text = before.text;
    if (after.size() <= limit || after == text) {
        return Acceptable;
    }
    // Deleting is always allowed: what is left is the old text without one stretch of it.
    if (after.size() < text.size()) {
        qsizetype common = 0;
        while (common < after.size() && after[common] == text[common]) {
            ++common;
        }
        if (QStringView(text).endsWith(QStringView(after).mid(common))) {
            return Acceptable;
        }
    }
    // Otherwise it is an insertion: what the selection leaves standing on either side of it
    // is kept, the rest of `after` was inserted.
    const qsizetype start = std::clamp<qsizetype>(before.selectionStart, 0, text.size());
    const qsizetype end = std::clamp<qsizetype>(start + before.selectionLength, start, text.size());
    const QStringView prefix = QStringView(text).left(start);
    const QStringView suffix = QStringView(text).mid(end);
    const qsizetype kept = prefix.size() + suffix.size();
    if (after.size() < kept || !after.startsWith(prefix) || !after.endsWith(suffix)) {
        return Invalid;
    }
    const qsizetype inserted = after.size() - kept;
    qsizetype room = std::max<qsizetype>(0, limit - kept);
    if (inserted <= room) {
        return Acceptable;
    }
    // A character outside the Basic Multilingual Plane is two code units: never half of one.
    if (room > 0 && after[start + room - 1].isHighSurrogate()) {
        --room;
    }
    if (room == 0) {
        return Invalid;
    }
    after.remove(start + room, inserted - room);
    cursor = static_cast<int>(start + room);
    return Acceptable;
}

}  // namespace tuvek
