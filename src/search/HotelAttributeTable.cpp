#include "search/HotelAttributeTable.h"

#include <algorithm>

#include "app/StringIds.h"
#include "search/ObjektAttributeTable.h"

namespace {

constexpr SHotelAttribute kHotelAttributes[] = {
    {1008, 20, IDS_HOTEL_ATTRIBUTE_TIP_1, {L"Familien", L"Families", L"Familles", L"Rodziny", L"Gezinnen"}},
    {1033, 106, IDS_HOTEL_ATTRIBUTE_TIP_2, {L"Singles", L"Singles", L"Célibataires", L"Single", L"Singles"}},
    {1043, 108, IDS_HOTEL_ATTRIBUTE_TIP_3,
        {L"Singles mit Kind", L"Single parents", L"Parent seul avec enfant", L"Samotni rodzice z dzieckiem",
            L"Alleenstaande met kind"}},
    {1060, 107, IDS_HOTEL_ATTRIBUTE_TIP_4,
        {L"Urlaub zu zweit", L"Holidays for two", L"Vacances à deux", L"Urlop we dwoje", L"Vakantie met z'n tweeën"}},
    {1049, 117, IDS_HOTEL_ATTRIBUTE_TIP_5,
        {L"Hochzeitsreisen", L"Honeymoons", L"Voyages de noces", L"Podróże poślubne", L"Huwelijksreizen"}},
    {1050, 67, IDS_HOTEL_ATTRIBUTE_TIP_6,
        {L"Städtereise", L"City break", L"Séjour en ville", L"Wycieczka do miasta", L"Stedentrip"}},
    {1051, 76, IDS_HOTEL_ATTRIBUTE_TIP_7,
        {L"Direkte Strandlage", L"Directly on the beach", L"Directement sur la plage", L"Bezpośrednio przy plaży",
            L"Direct aan het strand"}},
    {1052, 7, IDS_HOTEL_ATTRIBUTE_TIP_8,
        {L"Kostenloses WLAN", L"Free Wi-Fi", L"Wi-Fi gratuit", L"Bezpłatne Wi-Fi", L"Gratis wifi"}},
    {1053, 19, IDS_HOTEL_ATTRIBUTE_TIP_9, {L"Deluxe", L"Deluxe", L"Luxe", L"Luksus", L"Deluxe"}},
    {1054, 0, IDS_HOTEL_ATTRIBUTE_TIP_10, {L"Pool", L"Pool", L"Piscine", L"Basen", L"Zwembad"}},
    {1055, 51, IDS_HOTEL_ATTRIBUTE_TIP_11,
        {L"Barrierefrei", L"Barrier-free", L"Accessible", L"Bez barier", L"Drempelvrij"}},
    {1056, 116, IDS_HOTEL_ATTRIBUTE_TIP_12,
        {L"Haustiere erlaubt", L"Pets allowed", L"Animaux admis", L"Zwierzęta dozwolone", L"Huisdieren toegestaan"}},
    {1057, 22, IDS_HOTEL_ATTRIBUTE_TIP_13, {L"Club", L"Club", L"Club", L"Klub", L"Club"}},
    {1058, 18, IDS_HOTEL_ATTRIBUTE_TIP_14,
        {L"Charme / Flair", L"Charm / flair", L"Charme / caractère", L"Urok / klimat", L"Charme / sfeer"}},
    {1059, 70, IDS_HOTEL_ATTRIBUTE_TIP_15,
        {L"ruhige Lage", L"quiet location", L"situation calme", L"spokojna okolica", L"rustige ligging"}},
    {1061, 1, IDS_HOTEL_ATTRIBUTE_TIP_16,
        {L"Hallenbad", L"Indoor pool", L"Piscine couverte", L"Kryty basen", L"Binnenzwembad"}},
    {1062, 43, IDS_HOTEL_ATTRIBUTE_TIP_17, {L"Wellness", L"Wellness", L"Bien-être", L"Wellness", L"Wellness"}},
    {1063, 65, IDS_HOTEL_ATTRIBUTE_TIP_18,
        {L"Gourmet / Genießen", L"Gourmet / indulgence", L"Gastronomie / plaisir", L"Dla smakoszy",
            L"Gourmet / genieten"}},
    {1064, 109, IDS_HOTEL_ATTRIBUTE_TIP_19,
        {L"Großes Sportangebot", L"Wide range of sports", L"Large offre sportive", L"Duża oferta sportowa",
            L"Groot sportaanbod"}},
    {1065, 12, IDS_HOTEL_ATTRIBUTE_TIP_20, {L"Fitness", L"Fitness", L"Fitness", L"Fitness", L"Fitness"}},
    {1066, 119, IDS_HOTEL_ATTRIBUTE_TIP_21,
        {L"Action && Fun", L"Action && fun", L"Action && fun", L"Akcja && zabawa", L"Actie && fun"}},
    {1067, 13, IDS_HOTEL_ATTRIBUTE_TIP_22, {L"Golf", L"Golf", L"Golf", L"Golf", L"Golf"}},
    {1068, 14, IDS_HOTEL_ATTRIBUTE_TIP_23, {L"Tennis", L"Tennis", L"Tennis", L"Tenis", L"Tennis"}},
    {1069, 15, IDS_HOTEL_ATTRIBUTE_TIP_24, {L"Reiten", L"Horse riding", L"Équitation", L"Jazda konna", L"Paardrijden"}},
    {1070, 6, IDS_HOTEL_ATTRIBUTE_TIP_25, {L"Tauchen", L"Diving", L"Plongée", L"Nurkowanie", L"Duiken"}},
    {1071, 4, IDS_HOTEL_ATTRIBUTE_TIP_26, {L"Surfen", L"Surfing", L"Surf", L"Surfing", L"Surfen"}},
    {1072, 5, IDS_HOTEL_ATTRIBUTE_TIP_27, {L"Segeln", L"Sailing", L"Voile", L"Żeglarstwo", L"Zeilen"}},
    {1073, 10, IDS_HOTEL_ATTRIBUTE_TIP_28,
        {L"Rad / Mountainbike", L"Cycling / mountain bike", L"Vélo / VTT", L"Rower / rower górski",
            L"Fiets / mountainbike"}},
    {1074, 41, IDS_HOTEL_ATTRIBUTE_TIP_29,
        {L"Wintersport", L"Winter sports", L"Sports d'hiver", L"Sporty zimowe", L"Wintersport"}},
    {1075, 11, IDS_HOTEL_ATTRIBUTE_TIP_30, {L"Wandern", L"Hiking", L"Randonnée", L"Wędrówki", L"Wandelen"}},
    {1076, 113, IDS_HOTEL_ATTRIBUTE_TIP_31,
        {L"Wasserrutsche", L"Water slide", L"Toboggan aquatique", L"Zjeżdżalnia wodna", L"Waterglijbaan"}},
    {2059, 24, IDS_HOTEL_ATTRIBUTE_TIP_32,
        {L"Klein / familiär / nett", L"Small / family-run / friendly", L"Petit / familial / sympathique",
            L"Mały / rodzinny / miły", L"Klein / familiair / gezellig"}},
    {2060, 103, IDS_HOTEL_ATTRIBUTE_TIP_33,
        {L"Sauna- und Badelandschaften", L"Sauna and bathing areas", L"Saunas et espaces aquatiques",
            L"Sauny i strefy kąpielowe", L"Sauna- en badlandschappen"}},
    {2061, 129, IDS_HOTEL_ATTRIBUTE_TIP_34, {L"Ayurveda", L"Ayurveda", L"Ayurveda", L"Ajurweda", L"Ayurveda"}},
    {2170, 192, IDS_HOTEL_ATTRIBUTE_TIP_35,
        {L"Entspannungsangebote für Geist und Körper", L"Relaxation for body and mind",
            L"Détente pour le corps et l'esprit", L"Relaks dla ciała i ducha", L"Ontspanning voor lichaam en geest"}},
    {2171, 118, IDS_HOTEL_ATTRIBUTE_TIP_36,
        {L"Kosmetische Behandlungen", L"Beauty treatments", L"Soins esthétiques", L"Zabiegi kosmetyczne",
            L"Cosmetische behandelingen"}},
    {2172, 193, IDS_HOTEL_ATTRIBUTE_TIP_37,
        {L"Massagen und Körperbehandlungen", L"Massages and body treatments", L"Massages et soins du corps",
            L"Masaże i zabiegi na ciało", L"Massages en lichaamsbehandelingen"}},
    {2173, 102, IDS_HOTEL_ATTRIBUTE_TIP_38, {L"Thalasso", L"Thalasso", L"Thalasso", L"Talasoterapia", L"Thalasso"}},
    {2174, 111, IDS_HOTEL_ATTRIBUTE_TIP_39,
        {L"Sandstrand", L"Sandy beach", L"Plage de sable", L"Piaszczysta plaża", L"Zandstrand"}},
    {2175, 135, IDS_HOTEL_ATTRIBUTE_TIP_40,
        {L"Schönheitsfarm", L"Beauty farm", L"Institut de beauté", L"Farma piękności", L"Beautyfarm"}},
    {2176, 69, IDS_HOTEL_ATTRIBUTE_TIP_41,
        {L"Zentrale Lage", L"Central location", L"Situation centrale", L"Centralna lokalizacja", L"Centrale ligging"}},
    {2177, 206, IDS_HOTEL_ATTRIBUTE_TIP_42, {L"Internet", L"Internet", L"Internet", L"Internet", L"Internet"}},
    {2178, 9, IDS_HOTEL_ATTRIBUTE_TIP_43,
        {L"Kostenlose Parkplätze", L"Free parking", L"Parking gratuit", L"Bezpłatny parking", L"Gratis parkeren"}},
    {2180, 8, IDS_HOTEL_ATTRIBUTE_TIP_44, {L"Squash", L"Squash", L"Squash", L"Squash", L"Squash"}},
    {2181, 50, IDS_HOTEL_ATTRIBUTE_TIP_45,
        {L"Fußballschule", L"Football school", L"École de football", L"Szkółka piłkarska", L"Voetbalschool"}},
    {2182, 140, IDS_HOTEL_ATTRIBUTE_TIP_46,
        {L"Wassersport", L"Water sports", L"Sports nautiques", L"Sporty wodne", L"Watersport"}},
    {1077, 73, IDS_HOTEL_ATTRIBUTE_TIP_47,
        {L"Strandnah (max. 400m)", L"Near the beach (max. 400m)", L"Près de la plage (max. 400m)",
            L"Blisko plaży (maks. 400m)", L"Dicht bij het strand (max. 400m)"}},
    {1078, 75, IDS_HOTEL_ATTRIBUTE_TIP_48,
        {L"Adults only", L"Adults only", L"Adultes uniquement", L"Tylko dla dorosłych", L"Alleen volwassenen"}},
    {1010, 74, IDS_HOTEL_ATTRIBUTE_TIP_49,
        {L"Familienvergünstigungen", L"Family discounts", L"Réductions familles", L"Zniżki rodzinne",
            L"Gezinskortingen"}},
};

constexpr SDialogHeading kHotelHeadings[] = {
    {2117, {L"Zielgruppe", L"Target group", L"Public cible", L"Grupa docelowa", L"Doelgroep"}},
    {2118,
        {L"Unterkunft / Umgebung", L"Accommodation / surroundings", L"Hébergement / environs",
            L"Zakwaterowanie / okolica", L"Accommodatie / omgeving"}},
    {2119, {L"Body 'n' Soul", L"Body 'n' Soul", L"Body 'n' Soul", L"Body 'n' Soul", L"Body 'n' Soul"}},
    {2120, {L"Aktivurlaub", L"Active holidays", L"Vacances actives", L"Urlop aktywny", L"Actieve vakantie"}},
    {2121, {L"Sport", L"Sport", L"Sport", L"Sport", L"Sport"}},
};

// Bits 20, 76 and 43 are the attributes "Familien", "Direkte Strandlage" and "Wellness".
constexpr SFeatureCheck kFeatureChecks[] = {
    {2024, 20, 0x1},
    {2025, 76, 0x2},
    {2026, -1, 0x4},
    {2027, 43, 0x8},
};

}  // namespace

std::span<const SHotelAttribute> HotelAttributes()
{
    return kHotelAttributes;
}

const SHotelAttribute* FindHotelAttributeByControl(int controlId)
{
    for (const SHotelAttribute& attribute : kHotelAttributes)
        if (attribute.controlId == controlId)
            return &attribute;
    return nullptr;
}

std::span<const SDialogHeading> HotelAttributeHeadings()
{
    return kHotelHeadings;
}

bool TestAttributeBit(const HotelAttributeMask& mask, int bit)
{
    if (bit < 0 || bit >= 256)
        return false;
    return (mask[bit / 32] & (DWORD(1) << (bit % 32))) != 0;
}

void SetAttributeBit(HotelAttributeMask& mask, int bit, bool on)
{
    if (bit < 0 || bit >= 256)
        return;
    const DWORD flag = DWORD(1) << (bit % 32);
    if (on)
        mask[bit / 32] |= flag;
    else
        mask[bit / 32] &= ~flag;
}

int CountHotelAttributes(const HotelAttributeMask& mask)
{
    return static_cast<int>(std::ranges::count_if(
        kHotelAttributes, [&](const SHotelAttribute& attribute) { return TestAttributeBit(mask, attribute.bit); }));
}

HotelAttributeMask HotelMaskOf(const SHotelAttributeWords& words)
{
    return {words.nHotelBit, words.nHotelBit2, words.nHotelBit3, words.nWellBit1, words.nWellBit2, words.nWellBit3,
        words.nWellBit4, words.nWellBit5};
}

void StoreHotelMask(SHotelAttributeWords& words, const HotelAttributeMask& mask)
{
    words.nHotelBit = mask[0];
    words.nHotelBit2 = mask[1];
    words.nHotelBit3 = mask[2];
    words.nWellBit1 = mask[3];
    words.nWellBit2 = mask[4];
    words.nWellBit3 = mask[5];
    words.nWellBit4 = mask[6];
    words.nWellBit5 = mask[7];
    words.nAktiveAttribs = CountHotelAttributes(mask);
}

std::span<const SFeatureCheck> FeatureChecks()
{
    return kFeatureChecks;
}

const SFeatureCheck* FindFeatureCheck(int controlId)
{
    for (const SFeatureCheck& check : kFeatureChecks)
        if (check.controlId == controlId)
            return &check;
    return nullptr;
}

bool ApplyFeatureCheck(SHotelAttributeWords& words, int controlId, bool checked, bool holidayHomes)
{
    const SFeatureCheck* check = FindFeatureCheck(controlId);
    if (check == nullptr)
        return false;
    if (holidayHomes) {
        const DWORD before = words.nObjektBit;
        words.nObjektBit = checked ? (before | check->objektMask) : (before & ~check->objektMask);
        words.nAktiveAttribsFewo = CountObjektAttributes(words.nObjektBit);
        return words.nObjektBit != before;
    }
    if (check->hotelBit < 0)
        return false;
    HotelAttributeMask mask = HotelMaskOf(words);
    const HotelAttributeMask before = mask;
    SetAttributeBit(mask, check->hotelBit, checked);
    StoreHotelMask(words, mask);
    return mask != before;
}

std::optional<bool> FeatureCheckState(const SHotelAttributeWords& words, int controlId, bool holidayHomes)
{
    const SFeatureCheck* check = FindFeatureCheck(controlId);
    if (check == nullptr)
        return std::nullopt;
    if (holidayHomes)
        return (words.nObjektBit & check->objektMask) != 0;
    if (check->hotelBit < 0)
        return std::nullopt;
    return TestAttributeBit(HotelMaskOf(words), check->hotelBit);
}
