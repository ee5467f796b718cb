/*
 * Turns a typed key code into the code to insert, a beep or a focus move. Filter settles
 * Backspace, Enter and the listed special characters first, then applies the input type, sending
 * letters through ApplyCharCase. CapitalizeNext carries the word start from one call to the next.
 */
#include "controls/inputs/captionedinput/modKeyFilter.h"

#include "platform/runtime/Ansi.h"

namespace zeltan {

namespace {

bool IsLetter(int k)
{
    return (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z');
}

bool IsDigitOrPoint(int k)
{
    return (k >= '0' && k <= '9') || k == '.';
}

}  // namespace

int KeyFilter::ApplyCharCase(int code)
{
    switch (CharCase) {
    case AsTyped: return code;
    case UpperCase: return code >= 97 && code <= 122 ? code - 32 : code;
    case LowerCase: return code >= 65 && code <= 90 ? code + 32 : code;
    case ProperCase:
        if (!CapitalizeNext)
            return code;
        // Whatever code arrives uses up the word start: in AnyText, "1a" stays "1a" because the
        // digit clears the flag.
        CapitalizeNext = false;
        return code >= 97 && code <= 122 ? code - 32 : code;
    default: return 0;
    }
}

KeyFilter::Result KeyFilter::Filter(int k, bool textEmpty)
{
    if (k == 8)
        return {k, false, false};
    if (textEmpty)
        CapitalizeNext = true;
    if (EnterExitKey && k == 13)
        return {k, false, true};
    // The range test keeps the cast from wrapping 256 to 0. Listed characters skip both the input
    // type and the case conversion.
    if (k > 0 && k < 256 && SpecialCharacter.contains(QChar(platform::Ansi::DecodeByte(static_cast<unsigned char>(k)))))
        return {k, false, false};
    const Result dropBeep{0, true, false};
    switch (InputType) {
    case AnyText: {
        const int c = ApplyCharCase(k);
        // This must follow ApplyCharCase, which clears the flag for the space itself.
        if (c == 32)
            CapitalizeNext = true;
        return {c, false, false};
    }
    case LettersOnly:
        if (IsLetter(k))
            return {ApplyCharCase(k), false, false};
        if (k == 32) {
            CapitalizeNext = true;
            return {k, false, false};
        }
        return dropBeep;
    case NumbersOnly: return IsDigitOrPoint(k) ? Result{k, false, false} : dropBeep;
    case LettersAndDigits:
        if (IsLetter(k))
            return {ApplyCharCase(k), false, false};
        if (IsDigitOrPoint(k)) {
            CapitalizeNext = false;
            return {k, false, false};
        }
        if (k == 32) {
            CapitalizeNext = true;
            return {k, false, false};
        }
        return dropBeep;
    // Listed characters have already returned above, so the rest are dropped without a beep.
    case ListedOnly: return {0, false, false};
    default: return {k, false, false};
    }
}

}  // namespace zeltan
