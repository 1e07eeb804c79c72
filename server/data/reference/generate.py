#!/usr/bin/env python3
"""Writes the login-time reference data of the test server into this folder.

Deterministic: the same script always writes the same files (its own small random generator,
no clock, no environment). Every file is UTF-8 without a byte-order mark; the names are invented
(airport codes are real IATA codes where a city is named). Run it from anywhere:

    python3 server/data/reference/generate.py

See README.md beside it for what each file holds and where it goes in the answers.
"""

import json
import os

import world

HERE = os.path.dirname(os.path.abspath(__file__))
MARKETS = ["DE", "PL", "FR", "GB", "NL"]


class Lcg:
    """A 32-bit linear congruential generator, so the output never depends on Python's own."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state

    def below(self, limit):
        return (self.next() >> 8) % limit

    def pick(self, items):
        return items[self.below(len(items))]

    def shuffled(self, items):
        items = list(items)
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]
        return items


def write(name, text):
    with open(os.path.join(HERE, name), "w", encoding="utf-8", newline="") as out:
        out.write(text)


# ---------------------------------------------------------------- tour operators

# Travel-type masks of the login answer (".va2port"): an operator is offered for a travel type
# when its flag word shares a bit with the mask. 0x80 marks an X operator (with travel type 654).
MASKS = {"652": 0x01, "653": 0x02, "654": 0x0C, "655": 0x10}
X_FLAG = 0x80

OPERATOR_WORDS = [
    "Sonnen", "Meer", "Berg", "Insel", "Küsten", "Wolken", "Horizont", "Palmen", "Dünen", "Lagunen",
    "Słoneczne", "Morskie", "Żagiel", "Wędrówki", "Podróże", "Błękitne", "Złote", "Wyspy",
    "Évasion", "Rivage", "Soleil", "Côte", "Séjours", "Île", "Étoile", "Vagues", "Croisière",
    "Tide", "Harbour", "Meadow", "Compass", "Lantern", "Voyager",
    "Zeilen", "Duinen", "Golven", "Reizen", "Zonnig", "Eiland",
]
OPERATOR_SUFFIXES = [
    "Reisen", "Touristik", "Ferien", "Travel", "Tours", "Holidays", "Voyages", "Vacances",
    "Wakacje", "Biuro Podróży", "Vakanties", "Reizen", "Urlaub", "Escapades",
]


def make_operator_codes(rng, count):
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    codes = set()
    while len(codes) < count:
        length = 2 + rng.below(3)
        code = "".join(rng.pick(letters) for _ in range(length))
        if rng.below(6) == 0:
            code += str(rng.below(10))
        codes.add(code)
    return sorted(codes)


def operator_flags(rng, index):
    flags = 0
    for bit in (0x01, 0x02, 0x04, 0x08, 0x10):
        if rng.below(3) != 0:
            flags |= bit
    if flags == 0:
        flags = 0x04
    if index % 11 == 3:
        flags |= X_FLAG | 0x04  # an X operator is offered for 654
    if index % 37 == 5:
        flags = X_FLAG  # flag bit alone: in no travel type, never an X operator
    return flags


def tour_operators():
    rng = Lcg(150)
    codes = make_operator_codes(rng, 150)
    operators = []
    for index, code in enumerate(codes):
        weight1 = str(10 + rng.below(90))
        # Every fourth operator weighs the same in both schemes.
        weight2 = weight1 if index % 4 == 0 else str(10 + rng.below(90))
        name = "%s %s" % (rng.pick(OPERATOR_WORDS), rng.pick(OPERATOR_SUFFIXES))
        operators.append({
            "code": code,
            "weights1": weight1,
            "weights2": weight2,
            "flags": operator_flags(rng, index),
            "name": name,
            # A few operators are listed but named by no tourOperatorSet element.
            "named": index % 29 != 7,
        })
    return operators


def tour_operator_xml(operators):
    # One line: the section's data is one line of the reference data. The long names are written
    # as characters, not references: the model reads them without decoding entities.
    filter_string = ";".join(
        "%s,%s,%s,%d" % (o["code"], o["weights1"], o["weights2"], o["flags"]) for o in operators)
    sets = "".join(
        "<tourOperatorSet><tourOperatorShort>%s</tourOperatorShort>"
        "<tourOperatorLong>%s</tourOperatorLong></tourOperatorSet>" % (o["code"], o["name"])
        for o in operators if o["named"])
    return ('<?xml version="1.0" encoding="UTF-8"?><tourOperatorData>'
            "<filterString>%s</filterString><operatorList>%s</operatorList></tourOperatorData>"
            % (filter_string, sets))


def saved_operator_sets(operators):
    rng = Lcg(23)
    pairs = []
    for operator in operators[::6]:
        pairs.append("%s;%d" % (operator["code"], 1 + rng.below(7)))
    pairs.append("UNKNOWN1;4")  # not an operator of the model: ignored
    return ";".join(pairs) + ";"


def login_fragment(operators):
    codes = [o["code"] for o in operators]
    groups = [
        {"SearchCode": "FAMILIE", "TourOperatorSet": codes[0:40:5]},
        {"SearchCode": "PREMIUM", "TourOperatorSet": codes[3:90:9]},
        {"SearchCode": "POLSKA", "TourOperatorSet": codes[100:140:4]},
        {"SearchCode": "LEER", "TourOperatorSet": [1, 2, ""]},  # dropped: no code in it
    ]
    return {
        "va2port": MASKS,
        "weights_switch": 1735689600,
        "SearchCodeSet": groups,
    }


# ---------------------------------------------------------------- airports

AIRPORT_CITIES = [
    ("FRA", "Frankfurt", "de,gb,nl"), ("MUC", "München", "de"), ("DUS", "Düsseldorf", "de,nl"),
    ("HAM", "Hamburg", "de"), ("BER", "Berlin", "de,pl"), ("STR", "Stuttgart", "de"),
    ("CGN", "Köln/Bonn", "de"), ("HAJ", "Hannover", "de"), ("NUE", "Nürnberg", "de"),
    ("LEJ", "Leipzig", "de"), ("DRS", "Dresden", "de"), ("BRE", "Bremen", "de"),
    ("FMO", "Münster", "de"), ("PAD", "Paderborn", "de"), ("SCN", "Saarbrücken", "de"),
    ("WAW", "Warszawa", "pl"), ("KRK", "Kraków", "pl"), ("GDN", "Gdańsk", "pl"),
    ("WRO", "Wrocław", "pl"), ("KTW", "Katowice", "pl"), ("POZ", "Poznań", "pl"),
    ("RZE", "Rzeszów", "pl"), ("SZZ", "Szczecin", "pl"), ("LCJ", "Łódź", "pl"),
    ("LUZ", "Lublin", "pl"), ("BZG", "Bydgoszcz", "pl"), ("SZY", "Olsztyn", "pl"),
    ("CDG", "Paris", "fr,gb"), ("ORY", "Paris Sud", "fr"), ("NCE", "Nice", "fr"),
    ("LYS", "Lyon", "fr"), ("MRS", "Marseille", "fr"), ("TLS", "Toulouse", "fr"),
    ("BOD", "Bordeaux", "fr"), ("NTE", "Nantes", "fr"), ("MPL", "Montpellier", "fr"),
    ("BES", "Brest", "fr"), ("BIQ", "Biarritz", "fr"), ("AJA", "Ajaccio", "fr"),
    ("BIA", "Bastia", "fr"), ("FSC", "Figari", "fr"), ("PGF", "Perpignan", "fr"),
    ("LHR", "London", "gb"), ("LGW", "London Süd", "gb"), ("MAN", "Manchester", "gb"),
    ("BHX", "Birmingham", "gb"), ("EDI", "Edinburgh", "gb"), ("GLA", "Glasgow", "gb"),
    ("BRS", "Bristol", "gb"), ("NCL", "Newcastle", "gb"), ("LPL", "Liverpool", "gb"),
    ("EMA", "East Midlands", "gb"), ("AMS", "Amsterdam", "nl,de"), ("EIN", "Eindhoven", "nl"),
    ("RTM", "Rotterdam", "nl"), ("GRQ", "Groningen", "nl"), ("MST", "Maastricht", "nl"),
    ("PMI", "Palma de Mallorca", "de,pl,fr,gb,nl"), ("AYT", "Antalya", "de,pl,fr,gb,nl"),
    ("HRG", "Hurghada", "de,pl,fr,gb,nl"), ("SSH", "Sharm el-Sheikh", "de,pl,fr,gb,nl"),
    ("LPA", "Gran Canaria", "de,pl,gb,nl"), ("TFS", "Teneriffa Süd", "de,pl,gb,nl"),
    ("ACE", "Lanzarote", "de,gb,nl"), ("FUE", "Fuerteventura", "de,gb,nl"),
    ("HER", "Heraklion", "de,pl,fr,gb,nl"), ("CHQ", "Chania", "de,pl"), ("RHO", "Rhodos", "de,pl,gb"),
    ("KGS", "Kos", "de,pl,gb"), ("CFU", "Korfu", "de,pl,gb"), ("ZTH", "Zakynthos", "pl,gb"),
    ("JTR", "Santorini", "de,fr,gb"), ("JMK", "Mykonos", "fr,gb"), ("ATH", "Athen", "de,pl,fr,gb,nl"),
    ("FAO", "Faro", "de,gb,nl"), ("LIS", "Lissabon", "de,fr,gb"), ("FNC", "Funchal", "de,pl,gb"),
    ("AGP", "Málaga", "de,pl,gb,nl"), ("ALC", "Alicante", "de,gb,nl"), ("BCN", "Barcelona", "de,pl,fr,gb,nl"),
    ("IBZ", "Ibiza", "de,gb,nl"), ("MAH", "Menorca", "de,gb"), ("VLC", "Valencia", "de,fr"),
    ("OLB", "Olbia", "de,fr"), ("CAG", "Cagliari", "de,fr"), ("CTA", "Catania", "de,pl,fr"),
    ("PMO", "Palermo", "de,fr"), ("NAP", "Neapel", "de,pl"), ("FCO", "Rom", "de,pl,fr,gb,nl"),
    ("VCE", "Venedig", "de,fr,gb"), ("DBV", "Dubrovnik", "de,pl,gb"), ("SPU", "Split", "de,pl,gb"),
    ("PUY", "Pula", "de"), ("ZAD", "Zadar", "de,pl"), ("TIV", "Tivat", "de,pl"),
    ("BJV", "Bodrum", "de,pl,gb"), ("DLM", "Dalaman", "de,gb"), ("ADB", "Izmir", "de,pl"),
    ("IST", "Istanbul", "de,pl,fr,gb,nl"), ("LCA", "Larnaka", "de,pl,gb"), ("PFO", "Paphos", "de,pl,gb"),
    ("MLA", "Malta", "de,pl,fr,gb"), ("TUN", "Tunis", "fr"), ("DJE", "Djerba", "de,pl,fr"),
    ("NBE", "Enfidha", "de,pl,fr"), ("RAK", "Marrakesch", "de,fr,gb"), ("AGA", "Agadir", "de,fr"),
    ("DXB", "Dubai", "de,pl,fr,gb,nl"), ("AUH", "Abu Dhabi", "de,gb"), ("DOH", "Doha", "de,gb"),
    ("MLE", "Malé", "de,pl,fr,gb"), ("CMB", "Colombo", "de,gb"), ("BKK", "Bangkok", "de,pl,fr,gb,nl"),
    ("HKT", "Phuket", "de,pl,gb"), ("DPS", "Denpasar", "de,pl,fr,gb,nl"), ("SIN", "Singapur", "de,gb"),
    ("MRU", "Mauritius", "de,fr,gb"), ("RUN", "La Réunion", "fr"), ("SEZ", "Mahé", "de,fr,gb"),
    ("PUJ", "Punta Cana", "de,pl,fr,gb,nl"), ("CUN", "Cancún", "de,pl,fr,gb,nl"), ("HAV", "La Habana", "de,fr"),
    ("VRA", "Varadero", "de,pl,gb"), ("MBJ", "Montego Bay", "gb"), ("PTP", "Pointe-à-Pitre", "fr"),
    ("FDF", "Fort-de-France", "fr"), ("CUR", "Curaçao", "nl"), ("AUA", "Aruba", "nl"),
    ("JFK", "New York", "de,pl,fr,gb,nl"), ("MIA", "Miami", "de,gb"), ("MCO", "Orlando", "de,gb"),
    ("LAX", "Los Angeles", "de,gb"), ("SFO", "San Francisco", "de,gb"), ("YUL", "Montréal", "fr"),
    ("KEF", "Reykjavík", "de,gb,nl"), ("TOS", "Tromsø", "de,nl"), ("RVN", "Rovaniemi", "de,pl,gb"),
    ("VAR", "Warna", "de,pl"), ("BOJ", "Burgas", "de,pl"), ("CND", "Constanța", "pl"),
    ("TGD", "Podgorica", "pl"), ("TIA", "Tirana", "de,pl"), ("OHD", "Ohrid", "pl"),
]

def used_airports():
    """The markets that must know each airport: those that leave from it and those whose
    regions fly to it."""
    users = {}
    for market, codes in world.DEPARTURES.items():
        for code in codes:
            users.setdefault(code, set()).add(market.lower())
    for market, columns in world.REGION_KEYS.items():
        for keys in columns.values():
            for key in keys:
                for code in world.REGIONS[key][1]:
                    users.setdefault(code, set()).add(market.lower())
    return users


def airports():
    rng = Lcg(200)
    users = used_airports()
    known = [(code, city, markets.split(",")) for code, city, markets in AIRPORT_CITIES]
    known += [(code, city, []) for code, city in world.MORE_AIRPORTS]
    codes = [code for code, _, _ in known]
    assert len(codes) == len(set(codes)), "an airport listed twice"
    missing = set(users) - set(codes)
    assert not missing, "airports without a name: %s" % sorted(missing)
    # 200 records: the airports no market uses leave from the end of the list.
    while len(known) > 200:
        unused = [i for i, (code, _, _) in enumerate(known) if code not in users]
        known.pop(unused[-1])
    records = []
    for code, city, markets in known:
        wanted = set(markets) | users.get(code, set())
        # An airport no region and no departure list names is still known to every market.
        names = ",".join(m.lower() for m in MARKETS if m.lower() in wanted) or ",".join(m.lower() for m in MARKETS)
        # The server sends markets in any case; the client stores them lower-cased.
        if not markets and rng.below(4) == 0:
            names = names.upper()
        records.append((code, city, names))
    # The server's order is not sorted; the list sorts by code.
    return rng.shuffled(records)


def airport_section(records):
    return "|".join("%s;%s;%s" % record for record in records) + "|"


# ---------------------------------------------------------------- regions

REGION_NAMES = {
    "DE": {
        0: ["Mallorca", "Kreta", "Türkische Riviera", "Gran Canaria", "Teneriffa", "Ägypten Rotes Meer",
            "Rhodos", "Kos", "Korfu", "Algarve", "Costa del Sol", "Costa Brava", "Sizilien", "Sardinien",
            "Kroatische Küste", "Zypern", "Dubai", "Malediven", "Thailand", "Dominikanische Republik",
            "Ostsee", "Nordsee"],
        1: ["Palma", "Heraklion", "Antalya", "Hurghada", "Las Palmas", "Faro", "Málaga", "Larnaka",
            "Dubai Stadt", "Bangkok", "Punta Cana", "Funchal"],
        2: ["Berlin Mitte", "München Altstadt", "Hamburg Hafen", "Köln Dom", "Dresden Neustadt",
            "Wien Innere Stadt", "Zürich See", "Prag Altstadt", "Budapest Pest", "Paris Marais",
            "Rom Trastevere", "Barcelona Eixample"],
        3: ["Ostfriesland", "Rügen", "Usedom", "Schwarzwald", "Allgäu", "Bayerischer Wald", "Harz",
            "Eifel", "Mosel", "Lüneburger Heide"],
        4: ["Westliches Mittelmeer", "Östliches Mittelmeer", "Nordland", "Karibik", "Donau", "Rhein"],
    },
    "PL": {
        0: ["Majorka", "Kreta", "Riwiera Turecka", "Wyspy Kanaryjskie", "Egipt Morze Czerwone",
            "Rodos", "Kos", "Korfu", "Zakintos", "Chalkidiki", "Bułgaria Złote Piaski", "Czarnogóra",
            "Albania Riwiera", "Tunezja Dżerba", "Sycylia", "Cypr", "Dubaj", "Malediwy", "Tajlandia",
            "Zanzibar", "Wybrzeże Bałtyckie", "Mazury"],
        1: ["Palma", "Heraklion", "Antalya", "Hurghada", "Burgas", "Warna", "Podgorica", "Tirana",
            "Dżerba", "Katania", "Larnaka", "Bangkok"],
        2: ["Kraków Stare Miasto", "Gdańsk Główne Miasto", "Wrocław Rynek", "Zakopane Krupówki",
            "Sopot Monciak", "Warszawa Śródmieście", "Poznań Stary Rynek", "Toruń Starówka",
            "Łódź Piotrkowska", "Lublin Stare Miasto", "Praga Stare Miasto", "Wiedeń Centrum"],
        3: ["Kaszuby", "Bieszczady", "Tatry", "Pojezierze Mazurskie", "Karkonosze", "Roztocze",
            "Żuławy", "Pieniny", "Beskid Śląski", "Suwalszczyzna"],
        4: ["Morze Śródziemne Zachód", "Morze Śródziemne Wschód", "Fiordy Norweskie", "Karaiby",
            "Dunaj", "Bałtyk"],
    },
    "FR": {
        0: ["Baléares", "Crète", "Riviera turque", "Canaries", "Égypte Mer Rouge", "Rhodes", "Corse",
            "Sicile", "Sardaigne", "Tunisie Djerba", "Maroc Marrakech", "Martinique", "Guadeloupe",
            "La Réunion", "Île Maurice", "Seychelles", "Polynésie française", "République dominicaine",
            "Mexique Yucatán", "Côte d'Azur", "Bretagne", "Côte basque"],
        1: ["Palma", "Héraklion", "Antalya", "Hurghada", "Djerba", "Marrakech", "Agadir", "Ajaccio",
            "Bastia", "Pointe-à-Pitre", "Fort-de-France", "Saint-Denis"],
        2: ["Paris Le Marais", "Paris Montmartre", "Lyon Presqu'île", "Marseille Vieux-Port",
            "Nice Promenade", "Bordeaux Chartrons", "Strasbourg Petite France", "Lille Vieux-Lille",
            "Toulouse Capitole", "Bruxelles Centre", "Genève Pâquis", "Montréal Plateau"],
        3: ["Provence", "Périgord", "Ardèche", "Alsace", "Normandie", "Vendée", "Pays basque",
            "Camargue", "Haute-Savoie", "Gorges du Verdon"],
        4: ["Méditerranée occidentale", "Méditerranée orientale", "Fjords de Norvège", "Caraïbes",
            "Seine", "Rhône"],
    },
    "GB": {
        0: ["Majorca", "Crete", "Turkish Riviera", "Canary Islands", "Egypt Red Sea", "Rhodes", "Kos",
            "Corfu", "Zante", "Algarve", "Costa del Sol", "Costa Blanca", "Malta", "Cyprus", "Dubai",
            "Maldives", "Thailand", "Caribbean Jamaica", "Florida", "Mexico Riviera Maya",
            "Cornwall", "Scottish Highlands"],
        1: ["Palma", "Heraklion", "Dalaman", "Sharm el-Sheikh", "Tenerife", "Faro", "Malaga",
            "Paphos", "Montego Bay", "Orlando", "Cancun", "Funchal"],
        2: ["London West End", "London City", "Edinburgh Old Town", "Manchester Northern Quarter",
            "Bath Centre", "York Minster", "Dublin Temple Bar", "Amsterdam Canal Ring",
            "Paris Left Bank", "Rome Centro Storico", "New York Midtown", "Reykjavik Centre"],
        3: ["Lake District", "Cotswolds", "Peak District", "Snowdonia", "Yorkshire Dales",
            "Norfolk Broads", "Isle of Skye", "Devon Coast", "Northumberland", "Pembrokeshire"],
        4: ["Western Mediterranean", "Eastern Mediterranean", "Norwegian Fjords", "Caribbean",
            "Baltic Capitals", "Canary Islands Cruise"],
    },
    "NL": {
        0: ["Mallorca", "Kreta", "Turkse Rivièra", "Canarische Eilanden", "Egypte Rode Zee",
            "Rhodos", "Kos", "Korfu", "Algarve", "Costa Brava", "Sicilië", "Kroatië Dalmatië",
            "Cyprus", "Dubai", "Malediven", "Thailand", "Curaçao", "Aruba", "Bonaire",
            "Dominicaanse Republiek", "Waddeneilanden", "Zeeland"],
        1: ["Palma", "Heraklion", "Antalya", "Hurghada", "Gran Canaria", "Faro", "Girona",
            "Catania", "Split", "Larnaca", "Willemstad", "Oranjestad"],
        2: ["Amsterdam Grachtengordel", "Rotterdam Centrum", "Utrecht Binnenstad", "Den Haag Centrum",
            "Maastricht Centrum", "Antwerpen Centrum", "Brugge Centrum", "Gent Centrum",
            "Berlijn Mitte", "Parijs Marais", "Londen West End", "Barcelona Gotisch"],
        3: ["Veluwe", "Drenthe", "Texel", "Ardennen", "Zeeuwse Kust", "Limburgse Heuvels",
            "Friese Meren", "Achterhoek", "Twente", "Sauerland"],
        4: ["West-Middellandse Zee", "Oost-Middellandse Zee", "Noorse Fjorden", "Caraïben",
            "Rijn", "Donau"],
    },
}


def region_answer(market):
    """Ten lines: per column the index list, then the name list, each "count|v|v|...".

    Region numbers are mapped to name rows through a shuffled index, as the server's own
    numbering is not the name order."""
    rng = Lcg(sum(ord(c) for c in market) * 31)
    lines = []
    for column in range(5):
        names = REGION_NAMES[market][column]
        rows = rng.shuffled(range(len(names)))
        # The grids take region number 0 for "no region": it names the row after the last name,
        # and the region it would have had comes last, so that every name is a region.
        rows = [len(names)] + rows[1:] + [rows[0]]
        lines.append("|".join([str(len(rows))] + [str(row) for row in rows]))
        lines.append("|".join([str(len(names))] + names))
    return "\n".join(lines)


# ---------------------------------------------------------------- the world of the search results

def plain(text):
    # The world file separates fields by ";" and lists by ",".
    assert ";" not in text and "," not in text and "\n" not in text, text
    return text


def world_file():
    """One record a line: each market's departure airports, the hotel names of each name group,
    and per market and region-table column each region's country, airports and places."""
    countries = list(world.COUNTRIES)
    lines = []
    for market in MARKETS:
        lines.append("departures;%s;%s" % (market, ",".join(world.DEPARTURES[market])))
    for group, (kinds, words) in world.NAME_GROUPS.items():
        lines.append("names;%s;%s;%s" % (group, ",".join(map(plain, kinds)), ",".join(map(plain, words))))
    for market in MARKETS:
        for column in range(5):
            names = REGION_NAMES[market][column]
            keys = world.REGION_KEYS[market][column]
            assert len(names) == len(keys), (market, column)
            for name, key in zip(names, keys):
                country, airports, places = world.REGIONS[key]
                country_names, group = world.COUNTRIES[country]
                if column == 3:
                    group = world.HOME_GROUPS[market]
                elif column == 4:
                    group = "ship"
                lines.append(";".join([
                    "region", market, str(column), plain(name), str(100 + countries.index(country)),
                    plain(country_names[world.MARKET_LANGUAGE[market]]), group, ",".join(airports),
                    ",".join(map(plain, places))]))
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------- travel-type tooltips

TRAVEL_TYPE_TEXTS = {
    "PA": {"de": "Pauschalreise: Flug & Hotel", "en": "Package holiday: flight & hotel",
           "fr": "Voyage à forfait : vol & hôtel", "pl": "Wycieczka zorganizowana: przelot & hotel",
           "nl": "Pakketreis: vlucht & hotel"},
    "HO": {"de": "Nur Hotel, Anreise selbst", "en": "Hotel only", "fr": "Hôtel seul",
           "pl": "Tylko hotel, dojazd własny", "nl": "Alleen hotel"},
    "FL": {"de": "Nur Flug; kein Transfer", "en": "Flight only; no transfer", "fr": "Vol sec ; sans transfert",
           "pl": "Tylko przelot; bez transferu", "nl": "Alleen vlucht; geen transfer"},
    "FW": {"de": "Ferienwohnung #1 der Region", "en": "Holiday home", "fr": "Location de vacances",
           "pl": "Domek wakacyjny", "nl": "Vakantiewoning"},
}


def escape_tooltip(text):
    # "\" "|" "#" ";" are the format's own characters: written with a backslash.
    for ch in "\\|#;":
        text = text.replace(ch, "\\" + ch)
    return text


def tooltips(operators):
    records = []
    for operator in operators[::5]:
        for kind in sorted(TRAVEL_TYPE_TEXTS):
            texts = TRAVEL_TYPE_TEXTS[kind]
            parts = ["%s:%s" % (lang, escape_tooltip(texts[lang])) for lang in ("de", "en", "fr", "pl", "nl")]
            records.append("%s|%s|%s" % (operator["code"], kind, ";".join(parts)))
    return "%d#%s" % (len(records), "#".join(records))


# ---------------------------------------------------------------- trip-page lists

def trip_page_lists(operators):
    return json.dumps({
        "PortWhitelist": [651, 653, 654, 655, 777],
        "TouroperatorBlacklist": [o["code"] for o in operators[::17]],
    }, ensure_ascii=False, separators=(",", ":"))


def main():
    operators = tour_operators()
    write("touroperators.xml", tour_operator_xml(operators))
    write("touroperator-sets.txt", saved_operator_sets(operators))
    write("login-touroperators.json",
          json.dumps(login_fragment(operators), ensure_ascii=False, indent=2, sort_keys=True) + "\n")
    write("airports.txt", airport_section(airports()))
    for market in MARKETS:
        write("regions-%s.txt" % market, region_answer(market))
    write("world.txt", world_file())
    write("tooltips.txt", tooltips(operators))
    write("zp2lists.json", trip_page_lists(operators))


if __name__ == "__main__":
    main()
