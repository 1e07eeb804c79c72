#pragma once

// The state of the blue view bar, the decorative strip over workspaces without a search bar: its
// mode (tall with a picture, compact or thin, both with a white band), the height it asks of the
// frame's layout, and which picture it carries.

class CBlueBarMode
{
public:
    // Mode arguments and flag bits.
    static constexpr int Tall = 0x10;
    static constexpr int WhiteBand = 0x20;  // also the "compact" argument
    static constexpr int Compact = 0x20;
    static constexpr int Thin = 0x40;
    static constexpr int PictureKindMask = 0x07;

    static constexpr int TallHeight = 59;
    static constexpr int CompactHeight = 33;
    static constexpr int ThinHeight = 15;
    // Rows of the white band at the bottom, and the picture's gap to the right edge.
    static constexpr int BandRows = 10;
    static constexpr int PictureRightGap = 20;

    // Picture resources: the standard one and the one for markets outside Germany, Austria and
    // Switzerland.
    static constexpr int StandardPicture = 359;
    static constexpr int ForeignMarketPicture = 361;

    // Takes exactly one of the bits 0x10, 0x20, 0x40 of `modeFlags`; anything else (none, or more
    // than one) changes nothing. True when the mode was switched.
    bool SetViewMode(int modeFlags);
    // Stores the kind's low three bits and returns the picture resource it stands for.
    int SetPicture(int kind);

    int Flags() const { return m_flags; }
    int Height() const { return m_height; }
    int PictureKind() const { return m_flags & PictureKindMask; }
    bool ShowPicture() const { return m_showPicture; }
    bool HasWhiteBand() const { return (m_flags & WhiteBand) != 0; }

    // The row of the dark-blue rule in a strip `clientHeight` rows high.
    int RuleRow(int clientHeight) const;
    // Top-left corner of a picture of the given size in a strip of the given size.
    static int PictureLeft(int clientWidth, int pictureWidth);
    static int PictureTop(int clientHeight, int pictureHeight);

private:
    int m_flags = 1;
    int m_height = TallHeight;
    bool m_showPicture = false;
};
