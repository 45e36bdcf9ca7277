#include "TypedTextLimit.h"

#include <algorithm>

namespace tuvek {

namespace {

// Where a line or a spreadsheet's cell ends: never part of a field's text.
bool EndsACell(QChar c) {
    switch (c.unicode()) {
        case u'\t':
        case u'\n':
        case u'\v':
        case u'\f':
        case u'\r':
        case 0x0085:  // next line
        case 0x2028:  // line separator
        case 0x2029:  // paragraph separator
            return true;
        default:
            return false;
    }
}

}  // namespace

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
    if (after == text ||
        (after.size() <= limit && std::none_of(after.begin(), after.end(), EndsACell))) {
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
    const QString taken = Taken(before, QStringView(after).mid(start, inserted), limit);
    if (taken.isEmpty()) {
        return Invalid;
    }
    if (taken.size() < inserted) {
        after.replace(start, inserted, taken);
        cursor = static_cast<int>(start + taken.size());
    }
    return Acceptable;
}

QString TypedTextLimit::Taken(const Field& before, QStringView inserted, int limit) {
    const qsizetype size = before.text.size();
    const qsizetype start = std::clamp<qsizetype>(before.selectionStart, 0, size);
    const qsizetype end = std::clamp<qsizetype>(start + before.selectionLength, start, size);
    const qsizetype kept = size - (end - start);
    QStringView cell = FirstCell(inserted);
    qsizetype room = std::max<qsizetype>(0, limit - kept);
    if (cell.size() > room) {
        // A character outside the Basic Multilingual Plane is two code units: never half of
        // one.
        if (room > 0 && cell[room - 1].isHighSurrogate()) {
            --room;
        }
        cell = cell.left(room);
    }
    return cell.toString();
}

QStringView TypedTextLimit::FirstCell(QStringView text) {
    return text.left(std::find_if(text.begin(), text.end(), EndsACell) - text.begin());
}

}  // namespace tuvek
