// The values of `ovalith compress` options (-q med, --resolution 720p, --set KEY=VALUE, ...),
// typed by the user or put together by scripts.
#include "cli/CompressOptions.h"
#include "cli/PreferenceOverrides.h"
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"
#include "support/FuzzSupport.h"

#include <QHash>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

using Overrides = QHash<QString, std::optional<QVariant>>;

// Takes a snapshot with an entry for every key, empty where nothing is overridden. Comparing two
// snapshots therefore shows values that were added or removed as well as changed.
Overrides overrides() {
    Overrides all;
    for (const prefs::KeyInfo& info : prefs::allKeys())
        all.insert(info.key, PreferenceStore::overrideOf(info.key));
    return all;
}

// Every value a run would use is one its key accepts.
void checkOverridesValid() {
    // Keys without an override are skipped; the others are checked in their text form.
    for (const prefs::KeyInfo& info : prefs::allKeys())
        if (const auto value = PreferenceStore::overrideOf(info.key))
            FUZZ_CHECK(info.isValidText(value->toString()), info.key + u'=' + value->toString());
}

// Lists the texts a choice may be called by: its name, its label and, for a label with a bracket,
// the parts before and inside it. "Medium (720p)" adds "Medium" and "720p". A label that begins
// with the bracket is not split.
QStringList spellings(const CompressOptions::Choice& choice) {
    QStringList texts{choice.name, choice.label};
    if (const qsizetype open = choice.label.indexOf(u" ("_s); open > 0) {
        texts.append(choice.label.left(open));
        texts.append(choice.label.mid(open + 2).chopped(choice.label.endsWith(u')') ? 1 : 0));
    }
    return texts;
}

// Changing case can alter other text beyond its case, as when "ß" becomes "SS", so the letter case
// check is kept to ASCII.
bool isAscii(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 128; });
}

void checkMatch(const CompressOptions::Option& option, const QString& value) {
    const CompressOptions::Match found = CompressOptions::match(option, value);
    // Exactly one of the two is given: a choice without a problem, or a problem without a choice.
    FUZZ_CHECK((found.choice == nullptr) != found.problem.isEmpty(), value);
    const QString wanted = value.trimmed();
    if (!found.choice)
        return;
    // What was taken answers to the value, whole or by its beginning, and no other choice
    // answers to it whole unless this one does.
    bool whole = false;
    bool beginning = false;
    for (const QString& text : spellings(*found.choice)) {
        whole = whole || text.compare(wanted, Qt::CaseInsensitive) == 0;
        beginning = beginning || text.startsWith(wanted, Qt::CaseInsensitive);
    }
    // An empty text is the beginning of every spelling, so it has to be ruled out separately.
    FUZZ_CHECK(!wanted.isEmpty() && (whole || beginning), value);
    for (const CompressOptions::Choice& other : option.choices) {
        // Choices are told apart by address, so `found.choice` must point into this option's own
        // list.
        if (&other == found.choice)
            continue;
        for (const QString& text : spellings(other))
            FUZZ_CHECK(whole || text.compare(wanted, Qt::CaseInsensitive) != 0, value);
    }
    // Letter case plays no part.
    if (isAscii(value)) {
        FUZZ_CHECK(CompressOptions::match(option, value.toUpper()).choice == found.choice, value);
        FUZZ_CHECK(CompressOptions::match(option, value.toLower()).choice == found.choice, value);
    }
}

} // namespace

// Comparing addresses here relies on `CompressOptions::all()` handing out the same objects on
// later calls.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::initialize(argc, argv);
    // Every choice is found by its own name.
    for (const CompressOptions::Option& option : CompressOptions::all())
        for (const CompressOptions::Choice& choice : option.choices)
            FUZZ_CHECK(CompressOptions::match(option, choice.name).choice == &choice, choice.name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the option, the second the switch, and the rest is the value, which may
    // be empty.
    if (size < 2)
        return 0;
    const QList<CompressOptions::Option>& options = CompressOptions::all();
    // The extra slot stands for `--set`. With 10 options, byte 10 selects it and byte 11 wraps
    // round to option 0.
    const qsizetype which = data[0] % (options.size() + 1);
    const bool switchedOff = data[1] & 1;
    const QString value =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    // Overrides outlive a single input, so they are cleared first; otherwise a result would depend
    // on the inputs run before it.
    PreferenceStore::clearOverrides();
    // A value set earlier in the run, which a refused option must leave alone.
    PreferenceStore::setOverride(u"videoQuality"_s, u"Good"_s);
    // Taken after the value above is set, so a refusal that drops or replaces it shows up as a
    // difference.
    const Overrides before = overrides();

    if (which == options.size()) {
        // --set KEY=VALUE
        const auto problem = PreferenceOverrides::apply(value);
        if (problem) {
            FUZZ_CHECK(!problem->isEmpty());
            FUZZ_CHECK(overrides() == before, value);
        } else {
            // The first equals sign divides key from value: `a=b=c` is key `a` with value `b=c`. A
            // sign at position 0 would mean an empty key.
            const qsizetype equals = value.indexOf(u'=');
            FUZZ_CHECK(equals > 0, value);
            const auto stored = PreferenceStore::overrideOf(value.left(equals));
            FUZZ_CHECK(stored && stored->toString() == value.mid(equals + 1), value);
        }
        checkOverridesValid();
        return 0;
    }

    const CompressOptions::Option& option = options[which];
    // Matching is checked on its own before `apply` changes any overrides.
    if (option.kind == CompressOptions::Option::Kind::choice)
        checkMatch(option, value);
    const auto problem = CompressOptions::apply(option, value, switchedOff);
    if (problem) {
        FUZZ_CHECK(!problem->isEmpty());
        // A refused option must not leave some of its keys set, so the whole snapshot is compared
        // and not just one key.
        FUZZ_CHECK(overrides() == before, option.longName + u' ' + value);
    } else if (option.kind == CompressOptions::Option::Kind::choice) {
        const auto* choice = CompressOptions::match(option, value).choice;
        FUZZ_CHECK(choice, value);
        // A choice can set several keys, and each must now hold the text assigned to it.
        for (const auto& [key, assigned] : choice->assignments) {
            const auto stored = PreferenceStore::overrideOf(key);
            FUZZ_CHECK(stored && stored->toString() == assigned, key);
        }
    } else if (option.kind == CompressOptions::Option::Kind::text) {
        // Free text is stored under all the option's keys exactly as given, without trimming.
        for (const QString& key : option.keys) {
            const auto stored = PreferenceStore::overrideOf(key);
            FUZZ_CHECK(stored && stored->toString() == value, key);
        }
    }
    // Runs after refusals and successes alike, and is the only check on stored values for options
    // that are neither choice nor text.
    checkOverridesValid();
    return 0;
}
