/*
 * Keeps the bar's mode in one flag word together with a height and a picture switch, which
 * SetViewMode changes as a set. RuleRow and the static picture functions only compute positions
 * from sizes handed in.
 */
#include "shell/BlueBarMode.h"

bool CBlueBarMode::SetViewMode(int modeFlags)
{
    const int mode = modeFlags & (Tall | Compact | Thin);
    switch (mode) {
    case Tall:
        m_height = TallHeight;
        m_showPicture = true;
        // The band bit goes as well, since RuleRow reads it to place the rule.
        m_flags = (m_flags | Tall) & ~WhiteBand;
        return true;
    case Compact:
    case Thin:
        // Compact and thin strips look alike and differ only in height.
        m_height = mode == Compact ? CompactHeight : ThinHeight;
        m_showPicture = false;
        // Thin stores the same bit as Compact, so afterwards only the height tells the two apart.
        m_flags = (m_flags | WhiteBand) & ~Tall;
        return true;
    default:
        return false;
    }
}

int CBlueBarMode::SetPicture(int kind)
{
    m_flags = (m_flags & ~PictureKindMask) | (kind & PictureKindMask);
    return PictureKind() == 4 ? ForeignMarketPicture : StandardPicture;
}

int CBlueBarMode::RuleRow(int clientHeight) const
{
    // The rule sits directly above the band: 33 rows give row 22 with the band, 32 without.
    const int bottom = HasWhiteBand() ? clientHeight - BandRows : clientHeight;
    return bottom - 1;
}

int CBlueBarMode::PictureLeft(int clientWidth, int pictureWidth)
{
    return clientWidth - PictureRightGap - pictureWidth;
}

int CBlueBarMode::PictureTop(int clientHeight, int pictureHeight)
{
    // Rounded down, also for a picture taller than the strip.
    const int diff = clientHeight - pictureHeight;
    // A difference of -5 gives -3, where plain division would give -2.
    return diff >= 0 ? diff / 2 : -((-diff + 1) / 2);
}
