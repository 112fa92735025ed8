// The sheet's sections: uploaded files, generated files, then artifacts, each only when it has something.
import type { ChatAsset } from '../conversations/records';

export type AssetKind = ChatAsset['kind'];

export const ASSET_GROUPS: readonly AssetKind[] = ['attachment', 'file', 'artifact'];

export interface AssetGroup {
  kind: AssetKind;
  assets: ChatAsset[];
}

export function groupAssets(assets: readonly ChatAsset[]): AssetGroup[] {
  return ASSET_GROUPS.map((kind) => ({ kind, assets: assets.filter((asset) => asset.kind === kind) })).filter(
    (group) => group.assets.length > 0,
  );
}

/** Size, and the day when the creation time parses: "12 KB · 05 Mar". */
export function assetMeta(size: string, createdAt: string, locale?: string): string {
  const created = new Date(createdAt);
  if (!createdAt || Number.isNaN(created.getTime())) return size;
  const day = new Intl.DateTimeFormat(locale, { day: '2-digit', month: 'short' }).format(created);
  return `${size} · ${day}`;
}
