#include "search/ObjektAttributeTable.h"

#include <bit>

namespace {

constexpr SObjektAttribute kObjektAttributes[] = {
    {0, 1055, {L"Pool", L"Pool", L"Piscine", L"Basen", L"Zwembad"}},
    {1, 1056, {L"Sauna", L"Sauna", L"Sauna", L"Sauna", L"Sauna"}},
    {2, 1057, {L"TV / SAT", L"TV / satellite", L"TV / satellite", L"TV / SAT", L"TV / satelliet"}},
    {3, 1058, {L"Kamin / Ofen", L"Fireplace / stove", L"Cheminée / poêle", L"Kominek / piec", L"Open haard / kachel"}},
    {4, 1008,
        {L"Rollstuhlgeeignet", L"Wheelchair accessible", L"Accessible en fauteuil roulant", L"Dla osób na wózkach",
            L"Rolstoelgeschikt"}},
    {5, 1051, {L"Angeln", L"Fishing", L"Pêche", L"Wędkarstwo", L"Vissen"}},
    {6, 1049,
        {L"Haustiere erlaubt", L"Pets allowed", L"Animaux admis", L"Zwierzęta dozwolone", L"Huisdieren toegestaan"}},
    {7, 1060, {L"Geschirrspüler", L"Dishwasher", L"Lave-vaisselle", L"Zmywarka", L"Vaatwasser"}},
    {8, 1043, {L"Waschmaschine", L"Washing machine", L"Lave-linge", L"Pralka", L"Wasmachine"}},
    {9, 1052, {L"Haus mit Boot", L"House with boat", L"Maison avec bateau", L"Dom z łodzią", L"Huis met boot"}},
    {10, 1053, {L"Tennis", L"Tennis", L"Tennis", L"Tenis", L"Tennis"}},
    {11, 1050, {L"Garage", L"Garage", L"Garage", L"Garaż", L"Garage"}},
    {12, 1033, {L"Kinderbett", L"Cot", L"Lit bébé", L"Łóżeczko dziecięce", L"Kinderbed"}},
    {25, 1054, {L"Whirlpool", L"Whirlpool", L"Jacuzzi", L"Jacuzzi", L"Bubbelbad"}},
};

constexpr SDialogHeading kObjektHeadings[] = {
    {2117, {L"Unterkunft", L"Accommodation", L"Hébergement", L"Zakwaterowanie", L"Accommodatie"}},
    {2118,
        {L"Sport && Freizeit", L"Sport && leisure", L"Sport && loisirs", L"Sport && rekreacja",
            L"Sport && vrije tijd"}},
    {2119, {L"Entfernungen", L"Distances", L"Distances", L"Odległości", L"Afstanden"}},
};

constexpr SObjektDistanceCombo kDistanceCombos[] = {
    {2062, 13,
        {L"Entfernung zum See/Meer:", L"Distance to lake/sea:", L"Distance lac/mer :", L"Odległość do jeziora/morza:",
            L"Afstand tot meer/zee:"}},
    {2063, 19,
        {L"Entfernung zum Skilift:", L"Distance to ski lift:", L"Distance remontées :", L"Odległość do wyciągu:",
            L"Afstand tot skilift:"}},
};

constexpr SLocalizedText kAnyDistance{L"beliebig", L"any", L"indifférent", L"dowolna", L"maakt niet uit"};
constexpr SLocalizedText kDirect{L"direkt", L"direct", L"directement", L"bezpośrednio", L"direct"};
constexpr SLocalizedText kUpTo{L"bis %s", L"up to %s", L"jusqu'à %s", L"do %s", L"tot %s"};
constexpr const wchar_t* kDistances[] = {L"200m", L"500m", L"1000m", L"2000m", L"5000m"};

DWORD RangeMask(const SObjektDistanceCombo& combo)
{
    return DWORD(0x3F) << combo.firstBit;
}

}  // namespace

std::span<const SObjektAttribute> ObjektAttributes()
{
    return kObjektAttributes;
}

const SObjektAttribute* FindObjektAttributeByControl(int controlId)
{
    for (const SObjektAttribute& attribute : kObjektAttributes)
        if (attribute.controlId == controlId)
            return &attribute;
    return nullptr;
}

std::span<const SDialogHeading> ObjektAttributeHeadings()
{
    return kObjektHeadings;
}

std::span<const SObjektDistanceCombo> ObjektDistanceCombos()
{
    return kDistanceCombos;
}

const SObjektDistanceCombo* FindObjektDistanceCombo(int controlId)
{
    for (const SObjektDistanceCombo& combo : kDistanceCombos)
        if (combo.controlId == controlId)
            return &combo;
    return nullptr;
}

CString ObjektDistanceItemText(int item, AppLanguage language)
{
    if (item <= 0 || item >= kObjektDistanceItems)
        return kAnyDistance.In(language);
    if (item == 1)
        return kDirect.In(language);
    CString text;
    text.Format(kUpTo.In(language), kDistances[item - 2]);
    return text;
}

int ObjektDistanceItem(DWORD word, const SObjektDistanceCombo& combo)
{
    const DWORD range = (word & RangeMask(combo)) >> combo.firstBit;
    if (range == 0)
        return 0;
    return std::countr_zero(range) + 1;
}

DWORD WithObjektDistance(DWORD word, const SObjektDistanceCombo& combo, int item)
{
    word &= ~RangeMask(combo);
    if (item >= 1 && item < kObjektDistanceItems)
        word |= DWORD(1) << (combo.firstBit + item - 1);
    return word;
}

int CountObjektAttributes(DWORD word)
{
    return std::popcount(word & 0x3FFFFFFFu);
}
