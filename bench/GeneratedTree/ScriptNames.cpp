/*
 * Joins a prefix, chosen by script and by whether the number divides by three, to the number: in
 * ASCII, 3 gives "Item 3.dat" and 4 "item-4.dat".
 */
#include "GeneratedTree/ScriptNames.hpp"

namespace sorvik::bench {

std::string scriptName(NameScript script, std::uint32_t number) {
    const bool word = number % 3 == 0;
    const auto* prefix = [&] {
        switch (script) {
        case NameScript::cyrillic:
            return word ? "Отчёт " : "отчёт-";
        case NameScript::cjk:
            return word ? "報告書 " : "资料-";
        case NameScript::ascii:
            break;
        }
        return word ? "Item " : "item-";
    }();
    return prefix + std::to_string(number) + ".dat";
}

} // namespace sorvik::bench
