#pragma once
// The key filter of the captioned input box: which typed characters pass, how their case is
// converted, and when a beep sounds or the focus moves on.

#include <QString>

namespace zeltan {

// Input types.
enum InputTypeConstants : int {
    AnyText = 0,
    LettersOnly = 1,
    NumbersOnly = 2,
    LettersAndDigits = 3,
    ListedOnly = 4,
};

// Case conversions.
enum CharCaseConstants : int {
    AsTyped = 0,
    UpperCase = 1,
    LowerCase = 2,
    ProperCase = 3,
};

struct KeyFilter {
    int InputType = AnyText;
    int CharCase = AsTyped;
    bool EnterExitKey = false;
    QString SpecialCharacter;
    bool CapitalizeNext = true;   // the next character starts a word

    // The code a character becomes under CharCase (0, dropped, for an unknown CharCase).
    int ApplyCharCase(int code);

    struct Result {
        int code;        // 0: the character is dropped
        bool beep;
        bool tab;        // move the focus on (the code stays)
    };
    // Runs the filter on the code the host's KeyPress left; textEmpty tells whether the box is
    // empty before the character.
    Result Filter(int code, bool textEmpty);
};

}  // namespace zeltan
