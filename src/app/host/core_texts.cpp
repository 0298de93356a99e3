/*
 * Maps texts the core produces to translated QStrings. Exact matches against kTexts come first,
 * then the two composed forms, where a fixed prefix or suffix surrounds a file name. For those,
 * the pattern is translated and given the name as %1. Any other text comes back untranslated.
 */
#include "app/host/core_texts.h"

#include <QCoreApplication>

namespace mapedit {
namespace {

// Must equal the context given to QT_TRANSLATE_NOOP, or lookups miss the marked entries.
constexpr char kContext[] = "mapedit::CoreText";

// Whole texts, as the core writes them.
constexpr const char* kTexts[] = {
    QT_TRANSLATE_NOOP("mapedit::CoreText", "文件以被更新，是否保存?"),
    QT_TRANSLATE_NOOP("mapedit::CoreText", "转换完成!!"),
    QT_TRANSLATE_NOOP("mapedit::CoreText", "未命名"),
    QT_TRANSLATE_NOOP("mapedit::CoreText", "未保存"),
    QT_TRANSLATE_NOOP("mapedit::CoreText", "地图大小（最大支持 999 x 999）"),
    QT_TRANSLATE_NOOP("mapedit::CoreText", "작업중인 맵을 저장하시겠습니까?"),
    QT_TRANSLATE_NOOP("mapedit::CoreText", "취소 되었습니다"),
    QT_TRANSLATE_NOOP("mapedit::CoreText", "먼저 Segment Project를 저장하십시오"),
    QT_TRANSLATE_NOOP("mapedit::CoreText", "Use Segment Tool"),
    QT_TRANSLATE_NOOP("mapedit::CoreText", "Untitled.map"),
};

// Texts the core puts together: a fixed part and a file name.
constexpr char kUnsavedPrefix[] = "未保存";
// sizeof counts the terminating null, which is why the code below subtracts 1.
constexpr char kMissingSuffix[] = " 文件不存在.";
constexpr const char* kPatterns[] = {
    QT_TRANSLATE_NOOP("mapedit::CoreText", "未保存%1"),
    QT_TRANSLATE_NOOP("mapedit::CoreText", "%1 文件不存在."),
};

QString Translate(const char* source) {
    return QCoreApplication::translate(kContext, source);
}

bool StartsWith(const std::string& text, const std::string& part) {
    // rfind starting at 0 matches only a prefix.
    return text.rfind(part, 0) == 0;
}

bool EndsWith(const std::string& text, const std::string& part) {
    // The size check comes first, so the start offset cannot underflow.
    return text.size() >= part.size() &&
           text.compare(text.size() - part.size(), part.size(), part) == 0;
}

} // namespace

QString CoreText(const std::string& text) {
    for (const char* known : kTexts)
        if (text == known) return Translate(known);
    // A text equal to kUnsavedPrefix alone is also in kTexts, so the loop above catches it before
    // this check.
    if (StartsWith(text, kUnsavedPrefix))
        return Translate(kPatterns[0])
            .arg(QString::fromStdString(text.substr(sizeof kUnsavedPrefix - 1)));
    if (EndsWith(text, kMissingSuffix))
        return Translate(kPatterns[1])
            .arg(QString::fromStdString(text.substr(0, text.size() - (sizeof kMissingSuffix - 1))));
    return QString::fromStdString(text);
}

} // namespace mapedit
