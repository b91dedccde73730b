/*
 * Reads the game's JSON data files into one GameData and refuses them at the first fault. Each
 * file has its own Read function, which parses the document, walks it with a FieldReader and
 * copies the checked values out. The FieldReader keeps the first error, with file and field path,
 * and fails every later read, so the functions can chain their checks with &&. LoadGameData runs
 * them in order; the order matters because the waves are checked against the zombie templates read
 * before them. The data is handed over only when every file has passed.
 */
#include "scene/GameData.h"

#include "economy/FortuneWheel.h"
#include "platform/core/Time.h"
#include "state/UpgradeSteps.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string_view>
#include <utility>

namespace mf {
namespace {
using nlohmann::json;

// The screen that the board's and the house's points are given in. Point accepts both edges, so x
// may be 0 to 1080 and y 0 to 1920.
constexpr float ScreenWidth = 1080.0f;
constexpr float ScreenHeight = 1920.0f;
constexpr size_t MinimumTiles = 13; // the board can open 13 tiles
constexpr size_t MinimumZombieTemplates = 13;

// Fields the data files had under other names. A file still written with one is refused like any
// unknown field, and the message gives the name to use, so an old edit is mended in one step.
constexpr std::pair<std::string_view, std::string_view> RenamedFields[] = {
    {"TutorialSistem", "Tutorial"},
    {"TutorialSistemIsFinished", "TutorialIsFinished"},
    {"UnitsFieldCombat", "House"},
    {"BufferPrice", "EarningRate"},
    {"watchedVideoCountSpinSistem", "fortuneWheelVideosWatched"},
    {"BoostSistem", "DoubleSpeed"},
    {"dazEruvSeconds", "jumpSeconds"},
    {"precentage", "percentage"},
    {"SpinSistem", "FortuneWheel"},
    {"VremeSpawnovanja", "SpawnInterval"},
    {"VremeSpawnovanjaBrojZombija", "SpawnIntervalByLiveZombies"},
};

// The new name is offered only where the object at hand accepts it. "BufferPrice" at the top of
// game.json gives: renamed "EarningRate"; the same key inside a unit is just an unknown field.
std::string UnknownFieldMessage(std::string_view key, std::initializer_list<std::string_view> known) {
    for (const auto& [oldName, newName] : RenamedFields)
        if (key == oldName && std::find(known.begin(), known.end(), newName) != known.end())
            return fmt::format("unknown field (renamed \"{}\")", newName);
    return "unknown field";
}

// Reads fields of one file and remembers the first thing wrong with it. Every reader returns
// false once an error is known, so a caller can chain them with && and stop at the first.
class FieldReader {
  public:
    // The file name is used only as the prefix of the messages; the reader doesn't open it.
    explicit FieldReader(std::string file) : file_(std::move(file)) {}

    const std::string& Error() const { return error_; }

    // Only the first fault is kept, since later ones are often its consequences. It returns false
    // so that a check can end in `return Fail(...)`. For the file game.json, the path
    // Board.Trash.x and the text "missing" it stores "game.json: Board.Trash.x: missing"; an empty
    // path is left out.
    bool Fail(const std::string& path, const std::string& what) {
        if (error_.empty())
            error_ = path.empty() ? fmt::format("{}: {}", file_, what)
                                  : fmt::format("{}: {}: {}", file_, path, what);
        return false;
    }

    // Join and Index build the path shown in a message step by step: Join("Board", "tiles") and
    // then Index with 3 give "Board.tiles[3]". At the top of a file the path is empty, and the key
    // stands alone without a dot.
    static std::string Join(const std::string& path, std::string_view key) {
        return path.empty() ? std::string(key) : fmt::format("{}.{}", path, key);
    }
    static std::string Index(const std::string& path, size_t i) { return fmt::format("{}[{}]", path, i); }

    // The object must hold exactly these keys: a misspelt key is a mistake, not an extra.
    bool OnlyKeys(const json& obj, const std::string& path, std::initializer_list<std::string_view> keys) {
        // Only surplus keys are caught here; an absent one comes to light when its own reader
        // calls Member. The value must already be known to be an object, because the JSON library
        // throws when key() is asked of an array's iterator.
        if (!error_.empty()) return false;
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (std::string_view k : keys)
                known = known || it.key() == k;
            if (!known) return Fail(Join(path, it.key()), UnknownFieldMessage(it.key(), keys));
        }
        return true;
    }

    // The basis of the readers that take a key. `out` points into the parsed document, so it is
    // valid only as long as that document lives unchanged. On failure `out` keeps its old value,
    // and callers must not follow it.
    bool Member(const json& obj, const std::string& path, std::string_view key, const json*& out) {
        if (!error_.empty()) return false;
        auto it = obj.find(std::string(key));
        if (it == obj.end()) return Fail(Join(path, key), "missing");
        out = &*it;
        return true;
    }

    // `out` is already set when the type check fails, so the pointer may be used as an object only
    // after a true result. Array below works the same way.
    bool Object(const json& obj, const std::string& path, std::string_view key, const json*& out) {
        if (!Member(obj, path, key, out)) return false;
        if (!out->is_object()) return Fail(Join(path, key), "expected an object");
        return true;
    }

    bool Array(const json& obj, const std::string& path, std::string_view key, const json*& out) {
        if (!Member(obj, path, key, out)) return false;
        if (!out->is_array()) return Fail(Join(path, key), "expected an array");
        return true;
    }

    // Takes only the JSON words true and false: 0, 1 and "true" in quotes are refused. `out` is
    // written only on success, as in the number readers.
    bool Bool(const json& obj, const std::string& path, std::string_view key, bool& out) {
        const json* v = nullptr;
        if (!Member(obj, path, key, v)) return false;
        if (!v->is_boolean()) return Fail(Join(path, key), "expected true or false");
        out = v->get<bool>();
        return true;
    }

    // The type is tested before get_ref, which throws when the value is not a string. An empty
    // text counts as a mistake, so a name left blank is reported here instead of failing when it
    // is used.
    bool Text(const json& obj, const std::string& path, std::string_view key, std::string& out) {
        const json* v = nullptr;
        if (!Member(obj, path, key, v)) return false;
        if (!v->is_string() || v->get_ref<const std::string&>().empty())
            return Fail(Join(path, key), "expected a non-empty text");
        out = v->get<std::string>();
        return true;
    }

    // A finite number that fits a float32, at least min (or above it when strictly is set).
    bool Float(const json& v, const std::string& path, float& out, double min, bool strictly) {
        if (!error_.empty()) return false;
        if (!v.is_number()) return Fail(path, "expected a number");
        const double d = v.get<double>();
        // Checked as a double, before the cast: 1e39 is finite as a double but beyond the largest
        // float32, about 3.4e38, and casting it would be undefined.
        if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return Fail(path, "number out of range");
        // With min 0, a strict read refuses 0 and a non-strict one accepts it. Prices and speeds
        // use the strict form, so that they cannot be zero or negative.
        if (strictly ? !(d > min) : !(d >= min))
            return Fail(path,
                        fmt::format("expected a number {} {}", strictly ? "above" : "of at least", min));
        out = static_cast<float>(d);
        return true;
    }
    // The form for a named field: it finds the value and leaves the checks to the overload above.
    // Array elements, which have no key, go to that overload directly.
    bool Float(const json& obj, const std::string& path, std::string_view key, float& out, double min,
               bool strictly) {
        const json* v = nullptr;
        return Member(obj, path, key, v) && Float(*v, Join(path, key), out, min, strictly);
    }

    // Reads a whole number from min to max, both included. The bounds must fit an int32 for the
    // last cast to be exact, and max must not be negative because it is compared as unsigned. A
    // value written 3.0 is a floating-point number to the JSON library and is refused.
    bool Int32(const json& obj, const std::string& path, std::string_view key, int32_t& out, int64_t min,
               int64_t max) {
        const json* v = nullptr;
        if (!Member(obj, path, key, v)) return false;
        if (!v->is_number_integer()) return Fail(Join(path, key), "expected a whole number");
        // The library holds numbers of 0 or more as unsigned and negative ones as signed. With
        // bounds 1 to 12, 13 fails against max, 0 fails against min after the cast, and -1 takes
        // the signed path. Max is tested first, so a huge unsigned value never reaches the cast to
        // int64.
        const bool isUnsigned = v->is_number_unsigned();
        const uint64_t u = isUnsigned ? v->get<uint64_t>() : 0;
        const int64_t i = isUnsigned ? 0 : v->get<int64_t>();
        // A positive number in the file reads as unsigned: its lower bound counts as well.
        if ((isUnsigned && (u > uint64_t(max) || int64_t(u) < min)) || (!isUnsigned && (i < min || i > max)))
            return Fail(Join(path, key), fmt::format("expected a whole number from {} to {}", min, max));
        out = static_cast<int32_t>(isUnsigned ? int64_t(u) : i);
        return true;
    }

    // A number of seconds above 0 and at most max.
    bool Seconds(const json& obj, const std::string& path, std::string_view key, double& out, double max) {
        // Read through Float, so the result has float32 precision although it is stored as a
        // double. Zero is refused, and a value equal to max passes.
        float f = 0;
        if (!Float(obj, path, key, f, 0.0, true)) return false;
        if (double(f) > max) return Fail(Join(path, key), fmt::format("expected at most {} seconds", max));
        out = double(f);
        return true;
    }

    // An http:// or https:// address with a host, and nothing that is not part of one.
    bool WebAddress(const json& obj, const std::string& path, std::string_view key, std::string& out) {
        // `out` already holds the text when the address is refused, so it counts only after a true
        // result.
        if (!Text(obj, path, key, out)) return false;
        for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
            if (out.size() > scheme.size() && out.compare(0, scheme.size(), scheme) == 0 &&
                out[scheme.size()] != '/' && out.find_first_of(" \t\r\n") == std::string::npos)
                return true;
        }
        return Fail(Join(path, key), "expected an http:// or https:// address");
    }

    // exactly `count` hexadecimal digits.
    bool HexKey(const json& obj, const std::string& path, std::string_view key, size_t count,
                std::string& out) {
        if (!Text(obj, path, key, out)) return false;
        // Upper and lower case digits both pass. The cast matters: isxdigit is undefined for a
        // negative char, which a non-ASCII byte can be.
        const bool hex = out.size() == count && std::all_of(out.begin(), out.end(), [](char c) {
                             return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                         });
        return hex ? true : Fail(Join(path, key), fmt::format("expected {} hexadecimal characters", count));
    }

    // Negative numbers are held as signed, so the second test catches them with a message of its
    // own. Zero passes, and there is no upper limit: a caller that needs one checks it afterwards.
    // A number too large for 64 bits is parsed as floating-point and fails the first test.
    bool UInt64(const json& obj, const std::string& path, std::string_view key, uint64_t& out) {
        const json* v = nullptr;
        if (!Member(obj, path, key, v)) return false;
        if (!v->is_number_integer()) return Fail(Join(path, key), "expected a whole number");
        if (!v->is_number_unsigned()) return Fail(Join(path, key), "expected a whole number of 0 or more");
        out = v->get<uint64_t>();
        return true;
    }

    // The components may be negative: the lowest double as minimum leaves only the float32 range
    // to check. A bad z is reported with its index, as in "units[0].positionOnTile[2]".
    bool Vector3(const json& obj, const std::string& path, std::string_view key, std::array<float, 3>& out) {
        const json* v = nullptr;
        if (!Array(obj, path, key, v)) return false;
        const std::string p = Join(path, key);
        if (v->size() != 3) return Fail(p, "expected three numbers [x, y, z]");
        for (size_t i = 0; i < 3; ++i) {
            if (!Float((*v)[i], Index(p, i), out[i], -std::numeric_limits<double>::max(), false))
                return false;
        }
        return true;
    }

    // Takes the value itself, not a key, so that it serves the elements of a list as well as named
    // fields. The object check has to come before OnlyKeys. Float refuses coordinates below 0, and
    // the two tests at the end refuse those past the right and far edges.
    bool Point(const json& v, const std::string& path, ScreenPoint& out) {
        if (!error_.empty()) return false;
        if (!v.is_object()) return Fail(path, "expected an object {\"x\": ..., \"y\": ...}");
        const json* x = nullptr;
        const json* y = nullptr;
        if (!OnlyKeys(v, path, {"x", "y"}) || !Member(v, path, "x", x) ||
            !Float(*x, Join(path, "x"), out.x, 0.0, false) || !Member(v, path, "y", y) ||
            !Float(*y, Join(path, "y"), out.y, 0.0, false))
            return false;
        if (out.x > ScreenWidth) return Fail(Join(path, "x"), "off the 1080 px wide screen");
        if (out.y > ScreenHeight) return Fail(Join(path, "y"), "off the 1920 px high screen");
        return true;
    }

  private:
    std::string file_;
    std::string error_;
};

// Parses a whole file; on failure the error names the file and what went wrong.
std::optional<json> ReadJsonFile(const std::string& path, std::string& error) {
    // Binary mode keeps the bytes as they are on disk, so the position in a parse error matches
    // the file on platforms that would otherwise translate line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot open the file", path);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    json doc;
    try {
        doc = json::parse(text.str());
    } catch (const json::parse_error& e) {
        // The library's message carries the byte position of the fault.
        error = fmt::format("{}: not valid JSON: {}", path, e.what());
        return std::nullopt;
    }
    // Every data file is an object at the top. Checking it here lets the Read functions call
    // OnlyKeys on the document at once.
    if (!doc.is_object()) {
        error = fmt::format("{}: expected an object at the top", path);
        return std::nullopt;
    }
    return doc;
}

// The object check comes first because OnlyKeys needs an object. All nine fields are required, as
// each is read through Member.
bool ReadUnit(FieldReader& r, const json& u, const std::string& path, size_t index, UnitData& out) {
    if (!u.is_object()) return r.Fail(path, "expected an object");
    if (!r.OnlyKeys(u, path,
                    {"type", "price", "earningPerSecond", "damage", "rateOfFire", "sprite", "scale",
                     "positionOnTile", "startShootingParticle", "hitZombieParticle"}))
        return false;

    std::string typeName;
    if (!r.Text(u, path, "type", typeName)) return false;
    // The type is given twice, by name and by place, and the two must agree: index 0 must be type
    // 1, index 1 type 2. So units[i] is the unit of level i + 1, and an entry inserted or swapped
    // by mistake is reported by name.
    const auto expected = static_cast<UnitType>(index + 1);
    const std::optional<UnitType> type = ParseUnitType(typeName);
    if (!type || *type != expected)
        return r.Fail(FieldReader::Join(path, "type"),
                      fmt::format("expected \"{}\" (the entries go in level order), got \"{}\"",
                                  UnitTypeName(expected), typeName));
    out.type = *type;

    // The chain stops at the first bad field, so the order here decides which of several faults is
    // reported.
    return r.Float(u, path, "price", out.price, 0.0, true) &&
           r.UInt64(u, path, "earningPerSecond", out.earningPerSecond) &&
           r.Float(u, path, "damage", out.damage, 0.0, true) &&
           r.Float(u, path, "rateOfFire", out.rateOfFire, 0.0, true) &&
           r.Text(u, path, "sprite", out.sprite) && r.Float(u, path, "scale", out.scale, 0.0, true) &&
           r.Vector3(u, path, "positionOnTile", out.positionOnTile) &&
           r.Text(u, path, "startShootingParticle", out.startShootingParticle) &&
           r.Text(u, path, "hitZombieParticle", out.hitZombieParticle);
}

// Fills `units` in level order, one entry per unit type. On failure the vector may hold some
// entries, among them a half-read one, so the caller must drop it.
bool ReadUnits(const std::string& file, std::vector<UnitData>& units, std::string& error) {
    std::optional<json> doc = ReadJsonFile(file, error);
    if (!doc) return false;
    FieldReader r(file);
    const json* list = nullptr;
    bool ok = r.OnlyKeys(*doc, "", {"units"}) && r.Array(*doc, "", "units", list);
    if (ok && list->size() != size_t(UnitTypeCount))
        ok = r.Fail("units",
                    fmt::format("expected {} entries, one per level, found {}", UnitTypeCount, list->size()));
    // `ok` guards `list`, which is still null when the array could not be read; the loop then ends
    // before touching it.
    for (size_t i = 0; ok && i < list->size(); ++i) {
        UnitData unit;
        ok = ReadUnit(r, (*list)[i], FieldReader::Index("units", i), i, unit);
        units.push_back(std::move(unit));
    }
    error = r.Error();
    return ok;
}

// Reads the tile size before the tiles because the overlap check needs it. `out.tiles` has to be
// empty on entry: each new tile is compared with those already in it.
bool ReadBoard(FieldReader& r, const json& b, BoardLayout& out) {
    const std::string path = "Board";
    const json* tiles = nullptr;
    const json* button = nullptr;
    const json* trash = nullptr;
    if (!r.OnlyKeys(b, path, {"tileSize", "tiles", "CreateButton", "Trash"}) ||
        !r.Float(b, path, "tileSize", out.tileSize, 0.0, true) || !r.Array(b, path, "tiles", tiles))
        return false;
    const std::string tilesPath = FieldReader::Join(path, "tiles");
    // More tiles than the minimum are accepted; fewer would leave an opened tile without a place.
    if (tiles->size() < MinimumTiles)
        return r.Fail(tilesPath,
                      fmt::format("expected at least {} tiles, found {}", MinimumTiles, tiles->size()));
    for (size_t i = 0; i < tiles->size(); ++i) {
        ScreenPoint p;
        if (!r.Point((*tiles)[i], FieldReader::Index(tilesPath, i), p)) return false;
        // Two tiles closer than a tile's side would overlap and steal each other's drops.
        for (size_t j = 0; j < out.tiles.size(); ++j) {
            const float dx = p.x - out.tiles[j].x;
            const float dy = p.y - out.tiles[j].y;
            // The tiles are squares of equal size, so they overlap only when both distances are
            // below one side. With a side of 100, tiles 99 apart in x and 50 in y overlap, while
            // tiles exactly 100 apart in x only touch and pass.
            if (std::fabs(dx) < out.tileSize && std::fabs(dy) < out.tileSize)
                return r.Fail(FieldReader::Index(tilesPath, i), fmt::format("overlaps tiles[{}]", j));
        }
        out.tiles.push_back(p);
    }
    // The button and the trash only have to lie on the screen; they aren't compared with the
    // tiles.
    return r.Member(b, path, "CreateButton", button) &&
           r.Point(*button, FieldReader::Join(path, "CreateButton"), out.createButton) &&
           r.Member(b, path, "Trash", trash) && r.Point(*trash, FieldReader::Join(path, "Trash"), out.trash);
}

// The window places of each house picture, as the art lays them out.
bool ReadWindowPlaces(const std::string& file, const std::string& sprite, std::vector<WindowPlace>& out,
                      std::string& error) {
    // Opens the art's own file with its own reader, so a fault found here names that file and not
    // combat.json. Unknown fields are accepted, as there is no OnlyKeys: only the picture's
    // "windows" list is of interest.
    std::optional<json> doc = ReadJsonFile(file, error);
    if (!doc) return false;
    FieldReader r(file);
    const json* houses = nullptr;
    const json* house = nullptr;
    const json* windows = nullptr;
    // The sprite name from combat.json is the key here. A house whose picture has no entry fails
    // as "missing", with the sprite in the path.
    if (!r.Object(*doc, "", "houses", houses) || !r.Object(*houses, "houses", sprite, house) ||
        !r.Array(*house, "houses." + sprite, "windows", windows)) {
        error = r.Error();
        return false;
    }
    const std::string path = "houses." + sprite + ".windows";
    for (size_t i = 0; i < windows->size(); ++i) {
        const json& w = (*windows)[i];
        WindowPlace p;
        const std::string at = FieldReader::Index(path, i);
        const double lowest = -std::numeric_limits<double>::max();
        // Fail returns false, so a non-object records its error and enters the failure branch in
        // the same condition. The places may have negative coordinates.
        if (!(w.is_object() || r.Fail(at, "expected an object")) ||
            !r.Float(w, at, "x", p.x, lowest, false) || !r.Float(w, at, "y", p.y, lowest, false)) {
            error = r.Error();
            return false;
        }
        out.push_back(p);
    }
    return true;
}

// Reads the house, its four pictures with their windows, and the shooter families. `artHouses` is
// the second file, from which the window places come; it is read again for each house.
bool ReadCombat(const std::string& file, const std::string& artHouses, DefenceData& out, std::string& error) {
    std::optional<json> doc = ReadJsonFile(file, error);
    if (!doc) return false;
    FieldReader r(file);
    const json& d = *doc;
    const json* o = nullptr;
    const json* houses = nullptr;
    const json* shooters = nullptr;
    bool ok = r.OnlyKeys(d, "", {"house", "houses", "projectileGravityScale", "bombRadius", "shooters"}) &&
              r.Member(d, "", "house", o) && r.Point(*o, "house", out.house) &&
              r.Float(d, "", "projectileGravityScale", out.projectileGravityScale, 0.0, true) &&
              r.Float(d, "", "bombRadius", out.bombRadius, 0.0, true) && r.Array(d, "", "houses", houses) &&
              r.Array(d, "", "shooters", shooters);
    // The number matches the houseNumber range of 1 to 4 in game.json, so every start value has
    // its entry.
    if (ok && houses->size() != 4) ok = r.Fail("houses", "expected 4 houses, level 1 first");
    std::vector<int32_t> counts;
    for (size_t i = 0; ok && i < houses->size(); ++i) {
        const std::string at = FieldReader::Index("houses", i);
        HouseData h;
        int32_t windows = 0;
        ok = (*houses)[i].is_object() ? true : r.Fail(at, "expected an object");
        ok = ok && r.OnlyKeys((*houses)[i], at, {"sprite", "windows"}) &&
             r.Text((*houses)[i], at, "sprite", h.sprite) &&
             r.Int32((*houses)[i], at, "windows", windows, 1, 12);
        if (!ok) break;
        // A fault in the art file is kept out of `r`, which would put combat.json in front of it.
        // It is passed on as it stands, and the function returns at once.
        std::string artError;
        if (!ReadWindowPlaces(artHouses, h.sprite, h.windows, artError)) {
            error = artError;
            return false;
        }
        // "windows" is how many of the picture's places the house uses. If the art lists 5 places,
        // 3 keeps the first three, in the art's order, and 6 is refused.
        if (size_t(windows) > h.windows.size())
            ok = r.Fail(FieldReader::Join(at, "windows"),
                        fmt::format("the picture {} has only {} windows", h.sprite, h.windows.size()));
        h.windows.resize(size_t(std::max(0, windows)));
        out.houses.push_back(std::move(h));
    }
    // Every level throws something: the families cover 1 to 35 in order, without gaps.
    int next = 1;
    for (size_t i = 0; ok && i < shooters->size(); ++i) {
        const std::string at = FieldReader::Index("shooters", i);
        const json& s = (*shooters)[i];
        ShooterData sd;
        const json* levels = nullptr;
        ok = s.is_object() ? true : r.Fail(at, "expected an object");
        ok = ok &&
             r.OnlyKeys(s, at,
                        {"levels", "projectile", "Speed", "RandomRotation", "RandomRotationForce",
                         "RotationInMovementDirection", "TimeToDestroy"}) &&
             r.Array(s, at, "levels", levels);
        if (ok &&
            (levels->size() != 2 || !(*levels)[0].is_number_integer() || !(*levels)[1].is_number_integer()))
            ok = r.Fail(FieldReader::Join(at, "levels"), "expected [first, last]");
        if (!ok) break;
        // Read only after both were found to be whole numbers, since get<int> throws on other JSON
        // types.
        sd.firstLevel = (*levels)[0].get<int>();
        sd.lastLevel = (*levels)[1].get<int>();
        // Starting at `next` rules out both a gap and an overlap. After [1, 4], a family from 4 or
        // from 6 is refused. A family may cover a single level, as in [5, 5].
        if (sd.firstLevel != next || sd.lastLevel < sd.firstLevel || sd.lastLevel > UnitTypeCount)
            ok = r.Fail(FieldReader::Join(at, "levels"),
                        fmt::format("expected [{}, last] with last at most {}", next, UnitTypeCount));
        next = sd.lastLevel + 1;
        ok = ok && r.Text(s, at, "projectile", sd.projectile) &&
             r.Float(s, at, "Speed", sd.speed, 0.0, true) &&
             r.Bool(s, at, "RandomRotation", sd.randomRotation) &&
             r.Float(s, at, "RandomRotationForce", sd.randomRotationForce, 0.0, false) &&
             r.Bool(s, at, "RotationInMovementDirection", sd.rotationInMovementDirection) &&
             r.Float(s, at, "TimeToDestroy", sd.timeToDestroy, 0.0, false);
        out.shooters.push_back(sd);
    }
    // Catches a list that ends too early, which the loop cannot see: if the last family ends at
    // 30, `next` is 31 and levels 31 to 35 are reported.
    if (ok && next != UnitTypeCount + 1)
        ok = r.Fail("shooters", fmt::format("levels {} to {} throw nothing", next, UnitTypeCount));
    // Copied only when the reader has an error, so a success leaves the caller's text alone.
    if (!r.Error().empty()) error = r.Error();
    return ok;
}

// The narrator's texts: one non-empty text for every index a step shows.
bool ReadMessages(FieldReader& r, const json& tutorial, TutorialData& out) {
    // Extra texts past MessageCount are accepted and kept; too few are refused, because a step
    // would then ask for an index that isn't there.
    const json* list = nullptr;
    if (!r.Array(tutorial, "Tutorial", "Messages", list)) return false;
    if (list->size() < TutorialData::MessageCount)
        return r.Fail("Tutorial.Messages", "expected " + std::to_string(TutorialData::MessageCount) +
                                               " texts, one for each step that shows one");
    // Cleared first so that the file's first text gets index 0, whatever the list held before.
    out.messages.clear();
    for (size_t i = 0; i < list->size(); ++i) {
        const json& m = (*list)[i];
        if (!m.is_string() || m.get_ref<const std::string&>().empty())
            return r.Fail("Tutorial.Messages[" + std::to_string(i) + "]", "expected a non-empty text");
        out.messages.push_back(m.get<std::string>());
    }
    return true;
}

// Reads the start values and settings of game.json. Each section takes the same steps: find the
// object, refuse unknown keys, then read the values. `o` is reused for the current section, and
// the leading `ok &&` keeps it from being followed after a failure.
bool ReadGame(const std::string& file, GameData& out, std::string& error) {
    std::optional<json> doc = ReadJsonFile(file, error);
    if (!doc) return false;
    FieldReader r(file);
    const json& d = *doc;
    const json* o = nullptr;
    bool ok = r.OnlyKeys(d, "",
                         {"SceneController", "Diamonds", "Experience", "TimeController", "House", "Tutorial",
                          "EarningRate", "RewardVideoSystem", "UnitSpawner", "BoxProperty", "SaveBeat",
                          "SceneOptions", "Board"});

    SceneControllerSwitches& sc = out.sceneController;
    ok = ok && r.Object(d, "", "SceneController", o) &&
         r.OnlyKeys(*o, "SceneController",
                    {"SavingEnabled", "ShowUnlockedItem", "ShowLevelUpPanel", "ShowOfflineEarning",
                     "OfflineEarningsTripleButton"}) &&
         r.Bool(*o, "SceneController", "SavingEnabled", sc.savingEnabled) &&
         r.Bool(*o, "SceneController", "ShowUnlockedItem", sc.showUnlockedItem) &&
         r.Bool(*o, "SceneController", "ShowLevelUpPanel", sc.showLevelUpPanel) &&
         r.Bool(*o, "SceneController", "ShowOfflineEarning", sc.showOfflineEarning) &&
         r.Bool(*o, "SceneController", "OfflineEarningsTripleButton", sc.offlineEarningsTripleButton);

    StartValues& s = out.start;
    // The largest value that the int32 fields here can hold; Int32 takes its bounds as int64.
    constexpr int64_t Int32Max = std::numeric_limits<int32_t>::max();
    ok = ok && r.Object(d, "", "Diamonds", o) && r.OnlyKeys(*o, "Diamonds", {"Diamond"}) &&
         r.Int32(*o, "Diamonds", "Diamond", s.diamond, 0, Int32Max);
    ok = ok && r.Object(d, "", "Experience", o) && r.OnlyKeys(*o, "Experience", {"userExperience"}) &&
         r.Float(*o, "Experience", "userExperience", s.userExperience, 0.0, false);
    // Three video spins a day at most.
    TimeControllerSettings& tc = out.economy.timeController;
    // This section fills two places: the videos already watched are a start value, while the three
    // settings go to the economy's time controller. The unlock wait may be 0, for no wait, and is
    // at most 86400 seconds, one day.
    ok = ok && r.Object(d, "", "TimeController", o) &&
         r.OnlyKeys(*o, "TimeController",
                    {"fortuneWheelVideosWatched", "MaxOfflineEarningPerSecond", "WaitSecondsToUnlockVideo",
                     "StillRunningBeatSeconds"}) &&
         r.Int32(*o, "TimeController", "fortuneWheelVideosWatched", s.fortuneWheelVideosWatched, 0, 3) &&
         r.UInt64(*o, "TimeController", "MaxOfflineEarningPerSecond", tc.maxOfflineEarningPerSecond) &&
         r.Int32(*o, "TimeController", "WaitSecondsToUnlockVideo", tc.waitSecondsToUnlockVideo, 0, 86400) &&
         r.Float(*o, "TimeController", "StillRunningBeatSeconds", tc.stillRunningBeatSeconds, 0.0, true);
    // A cap of a day at most keeps the rate times the cap far inside 64 bits; the beat is written
    // every so many seconds of play, a minute at most.
    if (ok && (tc.maxOfflineEarningPerSecond < 1 || tc.maxOfflineEarningPerSecond > 86400))
        ok = r.Fail("TimeController.MaxOfflineEarningPerSecond", "expected a whole number from 1 to 86400");
    // Float checks only a lower bound, so the upper one is tested here. Exactly 60 seconds passes.
    if (ok && tc.stillRunningBeatSeconds > 60.0f)
        ok = r.Fail("TimeController.StillRunningBeatSeconds", "expected at most 60 seconds");
    // Four houses.
    ok = ok && r.Object(d, "", "House", o) && r.OnlyKeys(*o, "House", {"houseNumber"}) &&
         r.Int32(*o, "House", "houseNumber", s.houseNumber, 1, 4);
    ok = ok && r.Object(d, "", "Tutorial", o) &&
         r.OnlyKeys(*o, "Tutorial", {"TutorialIsFinished", "StartWaveTutorial", "Messages"}) &&
         r.Bool(*o, "Tutorial", "TutorialIsFinished", s.tutorialIsFinished) &&
         r.Bool(*o, "Tutorial", "StartWaveTutorial", s.startWaveTutorial) &&
         ReadMessages(r, *o, out.tutorial);
    ok = ok && r.Object(d, "", "EarningRate", o) && r.OnlyKeys(*o, "EarningRate", {"bufferMoney"}) &&
         r.UInt64(*o, "EarningRate", "bufferMoney", s.bufferMoney);
    // adsAreAvailable is a start value, but WaitTime belongs to the shop's settings. The wait runs
    // from 1 second to 86400, one day.
    ok = ok && r.Object(d, "", "RewardVideoSystem", o) &&
         r.OnlyKeys(*o, "RewardVideoSystem", {"adsAreAvailable", "WaitTime"}) &&
         r.Bool(*o, "RewardVideoSystem", "adsAreAvailable", s.adsAreAvailable) &&
         r.Int32(*o, "RewardVideoSystem", "WaitTime", out.shop.waitTime, 1, 86400);

    UnitSpawnerTimings& t = out.unitSpawner;
    // The minimum must be read first, as it serves as the lower bound of the maximum. With a
    // minimum of 5, a maximum of 5 passes and gives a fixed interval, while 4 is refused.
    ok = ok && r.Object(d, "", "UnitSpawner", o) &&
         r.OnlyKeys(*o, "UnitSpawner", {"MinimumInterval", "MaximumInterval"}) &&
         r.Float(*o, "UnitSpawner", "MinimumInterval", t.minimumInterval, 0.0, true) &&
         r.Float(*o, "UnitSpawner", "MaximumInterval", t.maximumInterval, double(t.minimumInterval), false);

    // A beat is a write to the phone's storage: more than one a second would only wear it.
    ok = ok && r.Object(d, "", "SaveBeat", o) && r.OnlyKeys(*o, "SaveBeat", {"interval"}) &&
         r.Float(*o, "SaveBeat", "interval", out.saveBeat.interval, 1.0, false);

    // The fade to black before a scene loads, and out of it after: the menu's Play waits this long.
    ok = ok && r.Object(d, "", "SceneOptions", o) &&
         r.OnlyKeys(*o, "SceneOptions", {"fadeToTransparentAnimationClip"}) &&
         r.Float(*o, "SceneOptions", "fadeToTransparentAnimationClip", out.fade.seconds, 0.0, true);

    BoxData& box = out.box;
    // A box may open at once, with a time of 0, but a scale of 0 is refused because the box could
    // not be seen.
    ok = ok && r.Object(d, "", "BoxProperty", o) &&
         r.OnlyKeys(*o, "BoxProperty", {"timeToOpenBox", "Scale", "PositionOnTile"}) &&
         r.Float(*o, "BoxProperty", "timeToOpenBox", box.timeToOpenBox, 0.0, false) &&
         r.Float(*o, "BoxProperty", "Scale", box.scale, 0.0, true) &&
         r.Vector3(*o, "BoxProperty", "PositionOnTile", box.positionOnTile);

    ok = ok && r.Object(d, "", "Board", o) && ReadBoard(r, *o, out.board);
    error = r.Error();
    return ok;
}
// The game converts a price to float32 and back to whole coins; above this it would not come back.
constexpr uint64_t MaximumZombiePrice = 1'000'000'000'000'000'000ull;

// A curve: [[time, value], ...] with the times rising, every value at least min (or above it
// when strictly is set).
bool ReadCurve(FieldReader& r, const json& obj, const std::string& path, std::string_view key, Curve& out,
               double min, bool strictly) {
    // The keys are collected in a local list and handed to `out` only when all of them are good,
    // so a failed read leaves the old curve in place.
    const json* keys = nullptr;
    if (!r.Array(obj, path, key, keys)) return false;
    const std::string p = FieldReader::Join(path, key);
    // One key is enough; the checks on time order start with the second.
    if (keys->empty()) return r.Fail(p, "expected at least one key [time, value]");
    std::vector<CurveKey> outKeys;
    for (size_t i = 0; i < keys->size(); ++i) {
        const json& k = (*keys)[i];
        const std::string kp = FieldReader::Index(p, i);
        if (!k.is_array() || k.size() != 2) return r.Fail(kp, "expected a key [time, value]");
        CurveKey ck;
        if (!r.Float(k[0], FieldReader::Index(kp, 0), ck.time, -double(FLT_MAX), false) ||
            !r.Float(k[1], FieldReader::Index(kp, 1), ck.value, min, strictly))
            return false;
        // Times have to rise strictly: after keys at 0 and 1, another at 1 is refused. Two keys at
        // one time would leave no span between them to interpolate over.
        if (!outKeys.empty() && !(ck.time > outKeys.back().time))
            return r.Fail(FieldReader::Index(kp, 0), "expected a time after the previous key's");
        outKeys.push_back(ck);
    }
    out = Curve(std::move(outKeys));
    return true;
}

// Shared by the template list and FirstZombie, so both obey the same limits. A price of 0 is
// allowed; health and speed must be above 0.
bool ReadZombieTemplate(FieldReader& r, const json& z, const std::string& path, ZombieTemplateData& out) {
    if (!z.is_object()) return r.Fail(path, "expected an object");
    if (!r.OnlyKeys(z, path, {"name", "Price", "Health", "Speed"}) || !r.Text(z, path, "name", out.name) ||
        !r.UInt64(z, path, "Price", out.price))
        return false;
    if (out.price > MaximumZombiePrice)
        return r.Fail(FieldReader::Join(path, "Price"),
                      fmt::format("expected at most {}", MaximumZombiePrice));
    return r.Float(z, path, "Health", out.health, 0.0, true) &&
           r.Float(z, path, "Speed", out.speed, 0.0, true);
}

// Reads the templates first, then the first zombie and the spawner's curves. ReadWaves depends on
// the result, as its groups name these templates.
bool ReadZombies(const std::string& file, ZombieData& out, std::string& error) {
    std::optional<json> doc = ReadJsonFile(file, error);
    if (!doc) return false;
    FieldReader r(file);
    const json& d = *doc;
    const json* o = nullptr;
    const json* list = nullptr;
    bool ok = r.OnlyKeys(d, "", {"FirstZombie", "Zombies", "Spawner"}) && r.Object(d, "", "Zombies", o) &&
              r.OnlyKeys(*o, "Zombies", {"scale", "templates"}) &&
              r.Float(*o, "Zombies", "scale", out.scale, 0.0, true) &&
              r.Array(*o, "Zombies", "templates", list);
    // The spawner's reference zombie is template ReachLevel / 3 rounded: 13 for the 35 levels.
    if (ok && list->size() < MinimumZombieTemplates)
        ok = r.Fail("Zombies.templates", fmt::format("expected at least {} templates, found {}",
                                                     MinimumZombieTemplates, list->size()));
    for (size_t i = 0; ok && i < list->size(); ++i) {
        ZombieTemplateData z;
        const std::string path = FieldReader::Index("Zombies.templates", i);
        ok = ReadZombieTemplate(r, (*list)[i], path, z);
        // Names have to be unique because the wave groups and the first zombie refer to templates
        // by name. Each entry is compared with those before it, and the message gives the index of
        // the earlier one.
        for (size_t j = 0; ok && j < out.templates.size(); ++j)
            if (out.templates[j].name == z.name)
                ok = r.Fail(FieldReader::Join(path, "name"),
                            fmt::format("\"{}\" is already templates[{}]", z.name, j));
        out.templates.push_back(std::move(z));
    }
    const json* first = nullptr;
    ok = ok && r.Object(d, "", "FirstZombie", first) &&
         ReadZombieTemplate(r, *first, "FirstZombie", out.firstZombie);
    // Only the name has to match a template. Price, health and speed are the first zombie's own,
    // so it can be weaker than the template it is named after.
    if (ok && std::none_of(out.templates.begin(), out.templates.end(),
                           [&](const ZombieTemplateData& z) { return z.name == out.firstZombie.name; }))
        ok = r.Fail("FirstZombie.name",
                    fmt::format("\"{}\" is not one of the templates", out.firstZombie.name));
    // The limits differ by curve: SpawnInterval must stay above 0, MinOffset may reach 0, and
    // SpawnIntervalByLiveZombies may also go negative. They hold at the keys, the only points
    // checked here.
    ok = ok && r.Object(d, "", "Spawner", o) &&
         r.OnlyKeys(*o, "Spawner", {"SpawnInterval", "SpawnIntervalByLiveZombies", "MinOffset"}) &&
         ReadCurve(r, *o, "Spawner", "SpawnInterval", out.spawnInterval, 0.0, true) &&
         ReadCurve(r, *o, "Spawner", "SpawnIntervalByLiveZombies", out.spawnIntervalByLiveZombies,
                   -double(FLT_MAX), false) &&
         ReadCurve(r, *o, "Spawner", "MinOffset", out.minOffset, 0.0, false);
    error = r.Error();
    return ok;
}

// The street never holds more than this many zombies of a wave: the spawner's own limit.
constexpr int32_t MaximumWaveZombies = 40;
// One day, 86400 seconds, the longest timer between waves.
constexpr int32_t MaximumTimerSeconds = 24 * 60 * 60;

// Reads one run of equal zombies. `zombies` must be filled already, since the name is looked up in
// its templates. The count is 1 to 40 for the group alone; the caller checks the sum over the
// wave. x must be above -540, so -539 passes, and a spacing of 0 is allowed.
bool ReadWaveGroup(FieldReader& r, const json& g, const std::string& path, const ZombieData& zombies,
                   WaveGroupData& out) {
    if (!g.is_object()) return r.Fail(path, "expected an object");
    if (!r.OnlyKeys(g, path, {"zombie", "count", "x", "spacing"}) || !r.Text(g, path, "zombie", out.zombie))
        return false;
    const bool known = std::any_of(zombies.templates.begin(), zombies.templates.end(),
                                   [&](const ZombieTemplateData& z) { return z.name == out.zombie; });
    if (!known)
        return r.Fail(FieldReader::Join(path, "zombie"),
                      fmt::format("\"{}\" is no template of zombies.json", out.zombie));
    // The house line is at -540: a zombie placed there would pass the moment it is released.
    return r.Int32(g, path, "count", out.count, 1, MaximumWaveZombies) &&
           r.Float(g, path, "x", out.x, -540.0, true) && r.Float(g, path, "spacing", out.spacing, 0.0, false);
}

// Reads the timers, the coefficients and the waves. In the file a wave has a list of parts, and
// each part is itself a list of groups. The timers come first because their number sets how many
// waves are needed.
bool ReadWaves(const std::string& file, const ZombieData& zombies, WaveData& out, std::string& error) {
    std::optional<json> doc = ReadJsonFile(file, error);
    if (!doc) return false;
    FieldReader r(file);
    const json* o = nullptr;
    const json* times = nullptr;
    const json* coefficients = nullptr;
    const json* waves = nullptr;
    const std::string at = "WaveManager";
    bool ok = r.OnlyKeys(*doc, "", {"WaveManager"}) && r.Object(*doc, "", at, o) &&
              r.OnlyKeys(*o, at, {"TimeToNextWave", "TimeCoefficient", "Waves"}) &&
              r.Array(*o, at, "TimeToNextWave", times) && r.Array(*o, at, "TimeCoefficient", coefficients) &&
              r.Array(*o, at, "Waves", waves);
    const std::string timesPath = FieldReader::Join(at, "TimeToNextWave");
    if (ok && times->empty()) ok = r.Fail(timesPath, "expected at least one timer");
    // Only good timers are added, so when the loop ends with `ok` still true, timeToNextWave is as
    // long as the file's list. The comparison with the number of waves below relies on that.
    for (size_t i = 0; ok && i < times->size(); ++i) {
        const json& t = (*times)[i];
        if (!t.is_number_integer() || t.get<int64_t>() < 1 || t.get<int64_t>() > MaximumTimerSeconds)
            ok = r.Fail(FieldReader::Index(timesPath, i),
                        fmt::format("expected whole seconds from 1 to {}", MaximumTimerSeconds));
        else
            out.timeToNextWave.push_back(int32_t(t.get<int64_t>()));
    }
    // A loss scales the next timer by one of these; an empty list would leave it nothing to use.
    const std::string coefficientsPath = FieldReader::Join(at, "TimeCoefficient");
    if (ok && coefficients->empty()) ok = r.Fail(coefficientsPath, "expected at least one coefficient");
    for (size_t i = 0; ok && i < coefficients->size(); ++i) {
        float c = 0.0f;
        ok = r.Float((*coefficients)[i], FieldReader::Index(coefficientsPath, i), c, 0.0, true);
        out.timeCoefficient.push_back(c);
    }
    // Every level a timer counts down to must have its wave.
    const std::string wavesPath = FieldReader::Join(at, "Waves");
    // There may be more waves than timers but not fewer: with 10 timers, 10 or 12 waves pass and 9
    // are refused.
    if (ok && waves->size() < out.timeToNextWave.size())
        ok = r.Fail(wavesPath, fmt::format("expected a wave for each of the {} timers, found {}",
                                           out.timeToNextWave.size(), waves->size()));
    for (size_t w = 0; ok && w < waves->size(); ++w) {
        const std::string wavePath = FieldReader::Index(wavesPath, w);
        const json& wave = (*waves)[w];
        const json* parts = nullptr;
        ok = (wave.is_object() || r.Fail(wavePath, "expected an object")) &&
             r.OnlyKeys(wave, wavePath, {"parts"}) && r.Array(wave, wavePath, "parts", parts);
        if (ok && parts->empty())
            ok = r.Fail(FieldReader::Join(wavePath, "parts"), "expected at least one part");
        WaveTemplateData data;
        // Counts the zombies of all parts together. Two parts of 25 each pass the limit of 40 for
        // a group but make 50, and the wave is refused.
        int32_t size = 0;
        for (size_t p = 0; ok && p < parts->size(); ++p) {
            const std::string partPath = FieldReader::Index(FieldReader::Join(wavePath, "parts"), p);
            const json& part = (*parts)[p];
            // The kind is tested before the loop below, which indexes the part as an array. An
            // empty part is refused too, since it would release nothing.
            if (!part.is_array() || part.empty()) {
                ok = r.Fail(partPath, "expected a list of at least one group");
                break;
            }
            WavePartData pd;
            for (size_t g = 0; ok && g < part.size(); ++g) {
                WaveGroupData group;
                ok = ReadWaveGroup(r, part[g], FieldReader::Index(partPath, g), zombies, group);
                size += group.count;
                pd.groups.push_back(std::move(group));
            }
            data.parts.push_back(std::move(pd));
        }
        if (ok && size > MaximumWaveZombies)
            ok = r.Fail(wavePath,
                        fmt::format("{} zombies: a wave holds at most {}", size, MaximumWaveZombies));
        out.waves.push_back(std::move(data));
    }
    if (!r.Error().empty()) error = r.Error();
    return ok;
}

// Reads the places of the bombs and the flight path. Both lists take bare number arrays instead of
// objects, so each entry's length is checked before its elements are used.
bool ReadHelicopter(const std::string& file, HelicopterData& out, std::string& error) {
    std::optional<json> doc = ReadJsonFile(file, error);
    if (!doc) return false;
    FieldReader r(file);
    const json* o = nullptr;
    const json* bombs = nullptr;
    const json* flight = nullptr;
    const std::string at = "HelicopterTemplate";
    bool ok = r.OnlyKeys(*doc, "", {"HelicopterTemplate"}) && r.Object(*doc, "", at, o) &&
              r.OnlyKeys(*o, at, {"bombs", "Bombing"}) && r.Array(*o, at, "bombs", bombs) &&
              r.Array(*o, at, "Bombing", flight);
    const std::string bombsPath = FieldReader::Join(at, "bombs");
    // `ok` is tested first because `bombs` is null when the array could not be read. Both ends
    // count: 1 and 40 bombs pass.
    if (ok && (bombs->empty() || bombs->size() > 40)) ok = r.Fail(bombsPath, "expected 1 to 40 bombs");
    const double lowest = -std::numeric_limits<double>::max();
    for (size_t i = 0; ok && i < bombs->size(); ++i) {
        const json& b = (*bombs)[i];
        const std::string bp = FieldReader::Index(bombsPath, i);
        HelicopterData::Bomb bomb;
        if (!b.is_array() || b.size() != 2) {
            ok = r.Fail(bp, "expected [x, y]");
            break;
        }
        ok = r.Float(b[0], FieldReader::Index(bp, 0), bomb.x, lowest, false) &&
             r.Float(b[1], FieldReader::Index(bp, 1), bomb.y, lowest, false);
        out.bombs.push_back(bomb);
    }
    // The flight starts at once and its last key is its length, which the bombing waits out.
    const std::string flightPath = FieldReader::Join(at, "Bombing");
    // Two keys are the least that give a flight any length, as the first has to be at time 0.
    if (ok && flight->size() < 2) ok = r.Fail(flightPath, "expected at least two keys [time, x, y]");
    for (size_t i = 0; ok && i < flight->size(); ++i) {
        const json& k = (*flight)[i];
        const std::string kp = FieldReader::Index(flightPath, i);
        FlightKey key;
        if (!k.is_array() || k.size() != 3) {
            ok = r.Fail(kp, "expected a key [time, x, y]");
            break;
        }
        ok = r.Float(k[0], FieldReader::Index(kp, 0), key.time, 0.0, false) &&
             r.Float(k[1], FieldReader::Index(kp, 1), key.x, lowest, false) &&
             r.Float(k[2], FieldReader::Index(kp, 2), key.y, lowest, false);
        // Float has already refused negative times, so this only catches a late start. Comparing
        // with 0 exactly is sound, as a 0 in the file stays exactly 0 in float32.
        if (ok && i == 0 && key.time != 0.0f)
            ok = r.Fail(FieldReader::Index(kp, 0), "expected 0: the flight starts at once");
        // The first key has none before it. From the second on, back() is the key just stored, and
        // times of 0, 2, 2 fail at the third.
        if (ok && i > 0 && !(key.time > out.bombing.back().time))
            ok = r.Fail(FieldReader::Index(kp, 0), "expected a time after the previous key's");
        out.bombing.push_back(key);
    }
    if (!r.Error().empty()) error = r.Error();
    return ok;
}

// A gift list of the level-up: at most three gifts, as the panel has three places per kind.
bool ReadGifts(FieldReader& r, const json& list, const std::string& path, LevelUpGifts& out) {
    if (!list.is_array()) return r.Fail(path, "expected a list of gifts");
    if (list.empty() || list.size() > 3) return r.Fail(path, "expected one to three gifts");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& g = list[i];
        const std::string gp = FieldReader::Index(path, i);
        if (!g.is_object()) return r.Fail(gp, "expected an object");
        std::string kind;
        if (!r.OnlyKeys(g, gp, {"BonusType", "Value"}) || !r.Text(g, gp, "BonusType", kind)) return false;
        LevelUpGift d;
        // The names are matched exactly, including their case. "None" is a real entry here: a gift
        // list cannot be empty, so a level without a gift has to say None.
        const std::pair<const char*, LevelUpGiftKind> kinds[] = {{"None", LevelUpGiftKind::None},
                                                                 {"Tile", LevelUpGiftKind::Tile},
                                                                 {"House", LevelUpGiftKind::House},
                                                                 {"Diamonds", LevelUpGiftKind::Diamonds},
                                                                 {"Money", LevelUpGiftKind::Money}};
        bool known = false;
        for (const auto& [name, type] : kinds)
            if (kind == name) {
                d.bonusType = type;
                known = true;
            }
        if (!known)
            return r.Fail(FieldReader::Join(gp, "BonusType"),
                          "expected None, Tile, House, Diamonds or Money");
        // Diamonds must have a Value of 1 or more. With any other kind a Value is refused instead
        // of ignored, so nobody sets an amount for Money and wonders why it has no effect.
        if (d.bonusType == LevelUpGiftKind::Diamonds) {
            if (!r.Float(g, gp, "Value", d.value, 1.0, false)) return false;
        } else if (g.contains("Value")) {
            return r.Fail(FieldReader::Join(gp, "Value"), "only a Diamonds gift has a value");
        }
        out.gifts.push_back(d);
    }
    return true;
}

// An upgrade ladder: prices and effects both rising, so the highest level bought is always the
// best one and a saved effect names exactly one level.
bool ReadLadder(FieldReader& r, const json& obj, const std::string& path, std::string_view key, int64_t min,
                int64_t max, std::vector<UpgradeStep>& out) {
    // Each level is compared with the one stored before it, so `out` has to be empty on entry.
    const json* list = nullptr;
    if (!r.Array(obj, path, key, list)) return false;
    const std::string p = FieldReader::Join(path, key);
    if (list->empty()) return r.Fail(p, "expected at least one level");
    for (size_t i = 0; i < list->size(); ++i) {
        const json& step = (*list)[i];
        const std::string sp = FieldReader::Index(p, i);
        if (!step.is_object()) return r.Fail(sp, "expected an object");
        UpgradeStep u;
        if (!r.OnlyKeys(step, sp, {"price", "percentage"}) || !r.UInt64(step, sp, "price", u.price) ||
            !r.Int32(step, sp, "percentage", u.percentage, min, max))
            return false;
        // Strictly above, so equal prices are refused: 100, 200, 200 fails at the third level. The
        // first level has nothing to be compared with, and its price may be 0.
        if (!out.empty() && !(u.price > out.back().price))
            return r.Fail(FieldReader::Join(sp, "price"), "expected a price above the level before");
        if (!out.empty() && !(u.percentage > out.back().percentage))
            return r.Fail(FieldReader::Join(sp, "percentage"), "expected more than the level before");
        out.push_back(u);
    }
    return true;
}

// Reads the experience, the upgrades and the double speed into their parts of the economy. The
// wheel and the network settings are in the same structure but come from files of their own.
bool ReadEconomy(const std::string& file, EconomyData& out, std::string& error) {
    std::optional<json> doc = ReadJsonFile(file, error);
    if (!doc) return false;
    FieldReader r(file);
    const json& d = *doc;
    const json* o = nullptr;
    const json* list = nullptr;
    ExperienceData& xp = out.experience;
    bool ok = r.OnlyKeys(d, "", {"Experience", "Upgrades", "DoubleSpeed"}) &&
              r.Object(d, "", "Experience", o) &&
              r.OnlyKeys(*o, "Experience",
                         {"IncreaseExperienceValue", "experienceForTheCurrentLevel", "bonusExperience"}) &&
              r.Float(*o, "Experience", "IncreaseExperienceValue", xp.increaseExperienceValue, 0.0, true) &&
              r.Array(*o, "Experience", "experienceForTheCurrentLevel", list);
    // A new game starts with 1 point: a first threshold of 1 or less would level up at once.
    if (ok && list->empty())
        ok = r.Fail("Experience.experienceForTheCurrentLevel", "expected at least one threshold");
    // Each threshold must be above 1, read strictly, so 1 itself is refused.
    for (size_t i = 0; ok && i < list->size(); ++i) {
        float t = 0;
        ok = r.Float((*list)[i], FieldReader::Index("Experience.experienceForTheCurrentLevel", i), t, 1.0,
                     true);
        xp.experienceForTheCurrentLevel.push_back(t);
    }
    // `o` still points at the Experience section here, so this has to stay ahead of the Upgrades
    // read, which moves it. `list` is reused and now points at the gift lists.
    ok = ok && r.Array(*o, "Experience", "bonusExperience", list);
    // One gift list for every level a listed threshold leads to (levels 2 to n+1).
    if (ok && list->size() != xp.experienceForTheCurrentLevel.size())
        ok = r.Fail("Experience.bonusExperience",
                    fmt::format("expected one gift list per threshold ({}), found {}",
                                xp.experienceForTheCurrentLevel.size(), list->size()));
    // The two lists run in parallel: entry 0 holds the gifts for passing the first threshold,
    // which leads to level 2.
    for (size_t i = 0; ok && i < list->size(); ++i) {
        LevelUpGifts b;
        ok = ReadGifts(r, (*list)[i], FieldReader::Index("Experience.bonusExperience", i), b);
        xp.bonusExperience.push_back(std::move(b));
    }
    // Both ladders use the field "percentage", but with different bounds: a discount starts at 1,
    // while looting starts at 2 and ends at MaxLootingCoefficient.
    ok = ok && r.Object(d, "", "Upgrades", o) && r.OnlyKeys(*o, "Upgrades", {"Discount", "Looting"}) &&
         ReadLadder(r, *o, "Upgrades", "Discount", 1, MaxDiscountPercent, out.upgrades.discount) &&
         ReadLadder(r, *o, "Upgrades", "Looting", 2, MaxLootingCoefficient, out.upgrades.looting);
    ok = ok && r.Object(d, "", "DoubleSpeed", o) &&
         r.OnlyKeys(*o, "DoubleSpeed", {"fields", "jumpSeconds"}) &&
         r.Int32(*o, "DoubleSpeed", "fields", out.boost.fields, 1, 10) &&
         r.Float(*o, "DoubleSpeed", "jumpSeconds", out.boost.jumpSeconds, 0.0, true);
    error = r.Error();
    return ok;
}
// The wheel of fortune: which slot holds which reward, and each reward's rotation curves. Every
// curve must stop the wheel inside its reward's slot at the engine's fixed step, so a curve and
// the wheel's picture can never disagree unnoticed.
bool ReadWheel(const std::string& file, WheelData& out, std::string& error) {
    std::optional<json> doc = ReadJsonFile(file, error);
    if (!doc) return false;
    FieldReader r(file);
    const json& d = *doc;
    const json* o = nullptr;
    const json* list = nullptr;
    const std::string spin = "FortuneWheel";
    bool ok = r.OnlyKeys(d, "", {"FortuneWheel"}) && r.Object(d, "", spin, o) &&
              r.OnlyKeys(*o, spin, {"slots", "curves"}) && r.Array(*o, spin, "slots", list);
    const std::string slotsPath = spin + ".slots";
    if (ok && list->size() != size_t(WheelData::Slots))
        ok = r.Fail(slotsPath, fmt::format("expected {} slots", WheelData::Slots));
    // Indexed by the reward's value, which runs from 1 to Slots as in the curve loop below, hence
    // the extra entry.
    std::array<bool, WheelData::Slots + 1> seen{};
    // With the right number of slots, no None and no reward twice, every reward ends up on exactly
    // one slot. The search for a reward's slot below depends on this.
    for (size_t k = 0; ok && k < list->size(); ++k) {
        const json& v = (*list)[k];
        const std::optional<WheelReward> reward =
            v.is_string() ? FortuneWheel::ParseReward(v.get<std::string>()) : std::nullopt;
        if (!reward || *reward == WheelReward::None)
            ok =
                r.Fail(FieldReader::Index(slotsPath, k), "expected a reward name (DiamondsLow ... TimeWarp)");
        else if (seen[size_t(*reward)])
            ok = r.Fail(FieldReader::Index(slotsPath, k), "a reward on two slots");
        else {
            seen[size_t(*reward)] = true;
            out.slots[k] = *reward;
        }
    }
    // From here on `list` is the "curves" object, with one array of curves under each reward's
    // name.
    ok = ok && r.Object(*o, spin, "curves", list);
    const std::string curvesPath = spin + ".curves";
    // The wheel's own fixed step. The total turn depends on the step the curve is sampled with, so
    // another one here could approve a curve that stops elsewhere in play.
    const float step = GameTime{}.fixedDeltaTime;
    for (int v = 1; ok && v <= WheelData::Slots; ++v) {
        const auto reward = WheelReward(v);
        const char* name = FortuneWheel::RewardName(reward);
        const json* curves = nullptr;
        ok = r.Array(*list, curvesPath, name, curves);
        const std::string path = FieldReader::Join(curvesPath, name);
        if (ok && curves->empty()) ok = r.Fail(path, "expected at least one curve");
        // Finds the reward's slot. The search has no bound of its own: it ends inside the array
        // because the slot loop has placed every reward.
        int slot = 0;
        while (ok && out.slots[size_t(slot)] != reward)
            ++slot;
        for (size_t i = 0; ok && i < curves->size(); ++i) {
            // ReadCurve looks its curve up by key, but here the curves are array elements. Each is
            // wrapped in a small object under "curve", and that word also shows up in the path of
            // a message.
            const json holder = {{"curve", (*curves)[i]}};
            Curve c;
            ok = ReadCurve(r, holder, FieldReader::Index(path, i), "curve", c, -double(FLT_MAX), false);
            if (!ok) break;
            // Works out where the curve leaves the wheel: the total turn at the fixed step, then
            // the slot at the pointer. A curve that misses its reward's slot is refused with both
            // slot numbers.
            const int landed = FortuneWheel::SlotUnderPointer(FortuneWheel::TotalTurn(c, step));
            if (landed != slot)
                ok = r.Fail(
                    FieldReader::Index(path, i),
                    fmt::format("stops the wheel on slot {}, not on the reward's slot {}", landed, slot));
            // Curves are stored by the reward's value, not by slot, so index 0 stays empty.
            out.curves[size_t(v)].push_back(std::move(c));
        }
    }
    // Does the work of OnlyKeys, whose fixed list of names doesn't suit names that come from the
    // reward table. None has to be refused separately: it parses as a reward but can have no
    // curves.
    if (ok)
        for (auto it = list->begin(); it != list->end(); ++it)
            if (!FortuneWheel::ParseReward(it.key()) || it.key() == "None") {
                ok = r.Fail(FieldReader::Join(curvesPath, it.key()), "unknown field");
                break;
            }
    error = r.Error();
    return ok;
}

// Reads the network clock's settings into the economy and the ad keys into the shop. Every field
// is required, so both app keys have to be present on either platform.
bool ReadServices(const std::string& file, GameData& out, std::string& error) {
    std::optional<json> doc = ReadJsonFile(file, error);
    if (!doc) return false;
    FieldReader r(file);
    const json& d = *doc;
    const json* o = nullptr;
    // A reference into `out`, so the values are written in place, and a failure halfway leaves
    // some of them set.
    NetworkClockSettings& n = out.economy.network;
    const std::string clock = "CheckInternetConnection";
    bool ok =
        r.OnlyKeys(d, "", {"CheckInternetConnection", "AdMediationScript"}) && r.Object(d, "", clock, o) &&
        r.OnlyKeys(*o, clock,
                   {"timeServer", "probePage", "probeMarker", "timeoutSeconds", "connectTimeoutSeconds"}) &&
        r.WebAddress(*o, clock, "timeServer", n.timeServer) &&
        r.WebAddress(*o, clock, "probePage", n.probePage) &&
        r.Text(*o, clock, "probeMarker", n.probeMarker) &&
        r.Seconds(*o, clock, "timeoutSeconds", n.timeoutSeconds, 60.0) &&
        r.Seconds(*o, clock, "connectTimeoutSeconds", n.connectTimeoutSeconds, 60.0);
    // The marker is looked for in the probe's first 80 characters only.
    if (ok && n.probeMarker.size() > 80)
        ok = r.Fail(clock + ".probeMarker", "longer than the 80 characters probed");
    // The connect time is part of the whole request's time, so it cannot be longer: 10 of 30
    // seconds passes, as do equal values, while 40 of 30 is refused.
    if (ok && n.connectTimeoutSeconds > n.timeoutSeconds)
        ok = r.Fail(clock + ".connectTimeoutSeconds", "longer than the whole request's timeoutSeconds");
    ok = ok && r.Object(d, "", "AdMediationScript", o) &&
         r.OnlyKeys(*o, "AdMediationScript", {"appKey_Android", "appKey_iOS"}) &&
         r.HexKey(*o, "AdMediationScript", "appKey_Android", 8, out.shop.appKeyAndroid) &&
         r.HexKey(*o, "AdMediationScript", "appKey_iOS", 8, out.shop.appKeyIos);
    error = r.Error();
    return ok;
}
} // namespace

// The entry point: reads the files one after another and stops at the first that fails, with the
// fault in result.error. Later files are then not opened, so several bad files are reported one
// per run.
GameDataResult LoadGameData(const std::string& dataDir) {
    GameDataResult result;
    // Adds the slash only where it is needed: "data" and "data/" both give "data/". An empty name
    // stays empty, so the files are looked for in the working directory instead of at the root.
    const std::string dir = dataDir.empty() || dataDir.back() == '/' ? dataDir : dataDir + "/";
    // Filled locally because a failing reader leaves its part half-filled; an early return drops
    // all of it.
    GameData data;
    if (!ReadUnits(dir + "units.json", data.units, result.error)) return result;
    if (!ReadGame(dir + "game.json", data, result.error)) return result;
    if (!ReadCombat(dir + "combat.json", dir + "art/houses.json", data.defence, result.error)) return result;
    if (!ReadZombies(dir + "zombies.json", data.zombies, result.error)) return result;
    // Has to come after the zombies: a wave group is accepted only if it names a template that is
    // already in data.zombies.
    if (!ReadWaves(dir + "waves.json", data.zombies, data.waves, result.error)) return result;
    if (!ReadHelicopter(dir + "helicopter.json", data.helicopter, result.error)) return result;
    if (!ReadEconomy(dir + "economy.json", data.economy, result.error)) return result;
    if (!ReadWheel(dir + "wheel.json", data.economy.wheel, result.error)) return result;
    if (!ReadServices(dir + "services.json", data, result.error)) return result;
    // Reached only when every file has passed, so a caller that finds data here has a complete
    // set.
    result.data = std::move(data);
    return result;
}
} // namespace mf
