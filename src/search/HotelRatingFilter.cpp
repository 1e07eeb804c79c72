#include "search/HotelRatingFilter.h"

#include <algorithm>

namespace {

constexpr SRatingArea kRatingAreas[] = {
    {2406, {L"Hotel", L"Hotel", L"Hôtel", L"Hotel", L"Hotel"}, 7,
        {{
            {2446, {L"Sauberkeit", L"Cleanliness", L"Propreté", L"Czystość", L"Netheid"}},
            {2442,
                {L"Familientauglichkeit", L"Suitable for families", L"Adapté aux familles", L"Dla rodzin",
                    L"Gezinsvriendelijk"}},
            {2444,
                {L"Paartauglichkeit", L"Suitable for couples", L"Adapté aux couples", L"Dla par",
                    L"Geschikt voor stellen"}},
            {2447,
                {L"Singletauglichkeit", L"Suitable for singles", L"Adapté aux célibataires", L"Dla singli",
                    L"Geschikt voor singles"}},
            {2427,
                {L"Gruppentauglichkeit", L"Suitable for groups", L"Adapté aux groupes", L"Dla grup",
                    L"Geschikt voor groepen"}},
            {2441, {L"Erholungswert", L"Relaxation", L"Détente", L"Wypoczynek", L"Ontspanning"}},
            {2439, {L"Charme", L"Charm", L"Charme", L"Urok", L"Charme"}},
        }}},
    {2407, {L"Lage", L"Location", L"Situation", L"Położenie", L"Ligging"}, 6,
        {{
            {2462,
                {L"Entfernung Strand", L"Distance to beach", L"Distance de la plage", L"Odległość od plaży",
                    L"Afstand tot strand"}},
            {2460, {L"Ausflugmöglichkeiten", L"Excursions", L"Excursions", L"Wycieczki", L"Uitstapjes"}},
            {2461, {L"Einkaufsmöglichkeiten", L"Shopping", L"Shopping", L"Zakupy", L"Winkelen"}},
            {2465, {L"Restaurants", L"Restaurants", L"Restaurants", L"Restauracje", L"Restaurants"}},
            {2464, {L"Party", L"Nightlife", L"Vie nocturne", L"Imprezy", L"Uitgaan"}},
            {2463, {L"Freizeitmöglichkeiten", L"Leisure", L"Loisirs", L"Rekreacja", L"Vrije tijd"}},
        }}},
    {2408, {L"Strand", L"Beach", L"Plage", L"Plaża", L"Strand"}, 5,
        {{
            {2499, {L"Erreichbarkeit", L"Accessibility", L"Accessibilité", L"Dostępność", L"Bereikbaarheid"}},
            {2502, {L"Weitläufigkeit", L"Spaciousness", L"Étendue", L"Rozległość", L"Ruimte"}},
            {2498, {L"Ausstattung", L"Facilities", L"Équipement", L"Wyposażenie", L"Voorzieningen"}},
            {2500, {L"Gastronomie", L"Food and drink", L"Restauration", L"Gastronomia", L"Horeca"}},
            {2501, {L"Sportmöglichkeiten", L"Sports", L"Sports", L"Sport", L"Sportmogelijkheden"}},
        }}},
    {2409, {L"Zimmer", L"Room", L"Chambre", L"Pokój", L"Kamer"}, 5,
        {{
            {2511, {L"Sauberkeit", L"Cleanliness", L"Propreté", L"Czystość", L"Netheid"}},
            {2512, {L"Zimmergröße", L"Room size", L"Taille", L"Wielkość pokoju", L"Kamergrootte"}},
            {2508, {L"Ausstattung", L"Furnishing", L"Équipement", L"Wyposażenie", L"Inrichting"}},
            {2509, {L"Bad", L"Bathroom", L"Salle de bain", L"Łazienka", L"Badkamer"}},
            {2510, {L"Design", L"Design", L"Design", L"Wystrój", L"Design"}},
        }}},
    {2410, {L"Essen", L"Food", L"Repas", L"Jedzenie", L"Eten"}, 5,
        {{
            {2431, {L"Sauberkeit", L"Cleanliness", L"Propreté", L"Czystość", L"Netheid"}},
            {2432, {L"Speisen", L"Meals", L"Plats", L"Potrawy", L"Gerechten"}},
            {2430, {L"Getränke", L"Drinks", L"Boissons", L"Napoje", L"Dranken"}},
            {2429, {L"Alll Inclusive", L"All inclusive", L"Tout compris", L"All inclusive", L"All-inclusive"}},
            {2433,
                {L"Spezielle Speisen", L"Special diets", L"Plats spéciaux", L"Dania specjalne", L"Speciale gerechten"}},
        }}},
    {2411, {L"Pool", L"Pool", L"Piscine", L"Basen", L"Zwembad"}, 4,
        {{
            {2468, {L"Sauberkeit", L"Cleanliness", L"Propreté", L"Czystość", L"Netheid"}},
            {2467, {L"Größe", L"Size", L"Taille", L"Wielkość", L"Grootte"}},
            {2466, {L"Erholungswert", L"Relaxation", L"Détente", L"Wypoczynek", L"Ontspanning"}},
            {2469, {L"Wasserrutsche", L"Water slide", L"Toboggan", L"Zjeżdżalnia", L"Waterglijbaan"}},
        }}},
    {2412, {L"Service", L"Service", L"Service", L"Obsługa", L"Service"}, 3,
        {{
            {2471, {L"Personal", L"Staff", L"Personnel", L"Personel", L"Personeel"}},
            {2470, {L"Deutschsprachigkeit", L"German spoken", L"Germanophone", L"Język niemiecki", L"Duitstalig"}},
            {2472, {L"Rezeption", L"Reception", L"Réception", L"Recepcja", L"Receptie"}},
        }}},
    {2413, {L"Sport", L"Sport", L"Sport", L"Sport", L"Sport"}, 6,
        {{
            {2496, {L"Sportmöglichkeiten", L"Sports", L"Sports", L"Sport", L"Sportmogelijkheden"}},
            {2495, {L"Sportgeräte", L"Equipment", L"Équipement", L"Sprzęt sportowy", L"Sporttoestellen"}},
            {2492, {L"Animation", L"Entertainment", L"Animation", L"Animacje", L"Animatie"}},
            {2497, {L"Tennis", L"Tennis", L"Tennis", L"Tenis", L"Tennis"}},
            {2494, {L"Golf", L"Golf", L"Golf", L"Golf", L"Golf"}},
            {2493, {L"Fitnessclub", L"Gym", L"Salle de sport", L"Siłownia", L"Fitnessclub"}},
        }}},
    {2414, {L"Familie", L"Family", L"Famille", L"Rodzina", L"Gezin"}, 5,
        {{
            {2434,
                {L"Kinderanimation", L"Kids' entertainment", L"Animation enfants", L"Animacje dla dzieci",
                    L"Kinderanimatie"}},
            {2437, {L"Kinderspeisen", L"Kids' meals", L"Repas enfants", L"Posiłki dla dzieci", L"Kindermenu"}},
            {2436, {L"Kinderpool", L"Kids' pool", L"Piscine enfants", L"Basen dla dzieci", L"Kinderbad"}},
            {2435, {L"Kinderbetreuung", L"Childcare", L"Garde d'enfants", L"Opieka nad dziećmi", L"Kinderopvang"}},
            {2438, {L"Spielplatz", L"Playground", L"Aire de jeux", L"Plac zabaw", L"Speeltuin"}},
        }}},
    {2415, {L"Kultur", L"Culture", L"Culture", L"Kultura", L"Cultuur"}, 7,
        {{
            {2457, {L"Sehenswürdigkeiten", L"Sights", L"Curiosités", L"Zabytki", L"Bezienswaardigheden"}},
            {2455, {L"Museen", L"Museums", L"Musées", L"Muzea", L"Musea"}},
            {2453, {L"Events", L"Events", L"Événements", L"Wydarzenia", L"Evenementen"}},
            {2454, {L"Galerien", L"Galleries", L"Galeries", L"Galerie", L"Galerieën"}},
            {2459, {L"Theater", L"Theatre", L"Théâtre", L"Teatr", L"Theater"}},
            {2456, {L"Parks", L"Parks", L"Parcs", L"Parki", L"Parken"}},
            {2458,
                {L"Städteführungen", L"City tours", L"Visites guidées", L"Zwiedzanie miasta", L"Stadsrondleidingen"}},
        }}},
    {2416, {L"Infrastruktur", L"Infrastructure", L"Infrastructure", L"Infrastruktura", L"Infrastructuur"}, 5,
        {{
            {2451,
                {L"Touristeninformation", L"Tourist information", L"Office de tourisme", L"Informacja turystyczna",
                    L"Toeristeninformatie"}},
            {2450, {L"Flughafen", L"Airport", L"Aéroport", L"Lotnisko", L"Luchthaven"}},
            {2449, {L"Bahnhof", L"Railway station", L"Gare", L"Dworzec", L"Station"}},
            {2452, {L"Verkehrsmittel", L"Public transport", L"Transports", L"Komunikacja", L"Openbaar vervoer"}},
            {2448, {L"Autovermietung", L"Car hire", L"Location de voitures", L"Wynajem samochodów", L"Autoverhuur"}},
        }}},
    {2417, {L"Aktivitäten", L"Activities", L"Activités", L"Aktywności", L"Activiteiten"}, 5,
        {{
            {2425, {L"Vielfalt", L"Variety", L"Variété", L"Różnorodność", L"Verscheidenheid"}},
            {2421, {L"Angebot", L"Offer", L"Offre", L"Oferta", L"Aanbod"}},
            {2424, {L"Qualität", L"Quality", L"Qualité", L"Jakość", L"Kwaliteit"}},
            {2422,
                {L"Hotelaktivitäten", L"Hotel activities", L"Activités de l'hôtel", L"Aktywności hotelowe",
                    L"Hotelactiviteiten"}},
            {2423, {L"Kurse", L"Courses", L"Cours", L"Kursy", L"Cursussen"}},
        }}},
    {2418, {L"Skigebiet", L"Ski area", L"Domaine skiable", L"Ośrodek narciarski", L"Skigebied"}, 8,
        {{
            {2491, {L"Snowboard", L"Snowboard", L"Snowboard", L"Snowboard", L"Snowboard"}},
            {2490, {L"Ski Alpin", L"Alpine skiing", L"Ski alpin", L"Narciarstwo zjazdowe", L"Alpineskiën"}},
            {2486, {L"Langlauf", L"Cross-country", L"Ski de fond", L"Biegi narciarskie", L"Langlaufen"}},
            {2484, {L"Anfänger", L"Beginners", L"Débutants", L"Początkujący", L"Beginners"}},
            {2485, {L"Fortgeschrittene", L"Advanced", L"Confirmés", L"Zaawansowani", L"Gevorderden"}},
            {2488, {L"Pistenqualität", L"Slope quality", L"Qualité des pistes", L"Jakość tras", L"Kwaliteit pistes"}},
            {2489,
                {L"Pistenvielfalt", L"Slope variety", L"Variété des pistes", L"Różnorodność tras", L"Variatie pistes"}},
            {2487,
                {L"Lift Erreichbarkeit", L"Lift access", L"Accès aux remontées", L"Dostęp do wyciągu",
                    L"Bereikbaarheid lift"}},
        }}},
    {2419, {L"Skiangebot", L"Ski offer", L"Offre de ski", L"Oferta narciarska", L"Skiaanbod"}, 6,
        {{
            {2474, {L"Skipass", L"Ski pass", L"Forfait", L"Karnet", L"Skipas"}},
            {2473, {L"Kursangebot", L"Courses", L"Cours", L"Kursy", L"Cursusaanbod"}},
            {2475, {L"Skischule", L"Ski school", L"École de ski", L"Szkoła narciarska", L"Skischool"}},
            {2476, {L"Verleih", L"Hire", L"Location", L"Wypożyczalnia", L"Verhuur"}},
            {2477,
                {L"Wintersportmöglichkeiten", L"Winter sports", L"Sports d'hiver", L"Sporty zimowe", L"Wintersport"}},
            {2478, {L"Après Ski", L"Après-ski", L"Après-ski", L"Après-ski", L"Après-ski"}},
        }}},
    {2420, {L"Wellness", L"Wellness", L"Bien-être", L"Wellness", L"Wellness"}, 5,
        {{
            {2505, {L"Massage", L"Massage", L"Massage", L"Masaż", L"Massage"}},
            {2506, {L"Sauna", L"Sauna", L"Sauna", L"Sauna", L"Sauna"}},
            {2504, {L"Kosmetik", L"Beauty", L"Esthétique", L"Kosmetyka", L"Cosmetica"}},
            {2507, {L"Thermalbad", L"Thermal bath", L"Bain thermal", L"Termy", L"Thermaalbad"}},
            {2503, {L"Ambiente", L"Ambience", L"Ambiance", L"Atmosfera", L"Sfeer"}},
        }}},
};

constexpr int kMaxSlider = 60;

const KRITERIENGRUPPE* FindGroup(const CErwHotelSucheData& choice, int toggleId)
{
    for (const KRITERIENGRUPPE& group : choice.vecKriterien)
        if (group.nGruppenId == toggleId)
            return &group;
    return nullptr;
}

bool IsAreaOn(const CErwHotelSucheData& choice, const SRatingArea& area)
{
    const KRITERIENGRUPPE* group = FindGroup(choice, area.toggleId);
    return group != nullptr && group->bAktiv;
}

const wchar_t* RecommendationValue(int index)
{
    switch (index) {
    case 1:
        return L"800";
    case 2:
        return L"900";
    case 3:
        return L"1000";
    default:
        return L"0";
    }
}

bool IsTargetGroup(int index)
{
    return index >= 0 && index <= 4;
}

}  // namespace

std::span<const SRatingArea> RatingAreas()
{
    return kRatingAreas;
}

const SRatingArea* FindRatingArea(int toggleId)
{
    for (const SRatingArea& area : kRatingAreas)
        if (area.toggleId == toggleId)
            return &area;
    return nullptr;
}

std::vector<KRITERIENGRUPPE> MakeRatingAreaGroups()
{
    std::vector<KRITERIENGRUPPE> groups;
    for (const SRatingArea& area : kRatingAreas) {
        KRITERIENGRUPPE group;
        group.nGruppenId = area.toggleId;
        for (const SRatingCriterion& criterion : area.Criteria())
            group.vecMerkmale.push_back(criterion.controlId);
        groups.push_back(std::move(group));
    }
    return groups;
}

bool HasRatingChoice(const CErwHotelSucheData& choice)
{
    const bool recommendation = choice.nEmpfehlung >= 1 && choice.nEmpfehlung <= 3;
    const bool targetGroup = choice.nZielgruppe >= 1 && choice.nZielgruppe <= 4;
    const bool area = std::ranges::any_of(kRatingAreas, [&](const SRatingArea& a) { return IsAreaOn(choice, a); });
    return recommendation || choice.nBewertung > 0 || area || targetGroup;
}

CString BuildHotelRatingFilter(const CErwHotelSucheData& choice)
{
    if (!HasRatingChoice(choice))
        return {};
    CString filter;
    filter.Format(L"1_%s_%d", RecommendationValue(choice.nEmpfehlung), std::clamp(choice.nBewertung, 0, kMaxSlider));
    for (const SRatingArea& area : kRatingAreas) {
        const KRITERIENGRUPPE* group = FindGroup(choice, area.toggleId);
        if (group != nullptr && group->bAktiv) {
            // Only the area's own criteria count.
            const int mask = group->nMaske & ((1 << area.criterionCount) - 1);
            filter.AppendFormat(L"_40|%d", mask);
        } else {
            filter += L"_0|0";
        }
    }
    if (IsTargetGroup(choice.nZielgruppe))
        filter.AppendFormat(L"_va:%d", choice.nZielgruppe);
    filter += L"_ar:0";
    return filter;
}
