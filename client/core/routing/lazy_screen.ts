// How a feature hands its screens to the route table: each route names the catalogue namespaces its screen
// needs and the module that holds it. Both arrive together before the route renders, so a screen is never drawn
// with its keys showing, and a failed chunk or catalogue reaches the route's error element.
import { lazy, type ComponentType } from 'react';
import type { RouteObject } from 'react-router';
import type { Namespace } from '../i18n/catalogues';
import { loadNamespaces } from '../i18n/i18n';

/** A module that exports its screen as `default`. */
export type ScreenModule = { default: ComponentType };

async function loadWithCatalogues<T>(namespaces: readonly Namespace[], load: () => Promise<T>): Promise<T> {
  const [module] = await Promise.all([load(), loadNamespaces(namespaces)]);
  return module;
}

/** The `lazy` of a route object: the screen's module and its namespaces, fetched in parallel. */
export function lazyScreen(
  namespaces: readonly Namespace[],
  load: () => Promise<ScreenModule>,
): NonNullable<RouteObject['lazy']> {
  return async () => ({ Component: (await loadWithCatalogues(namespaces, load)).default });
}

/** The same for a component mounted outside the route table (the always-mounted layer); render it in Suspense. */
export function lazyComponent(namespaces: readonly Namespace[], load: () => Promise<ScreenModule>) {
  return lazy(() => loadWithCatalogues(namespaces, load));
}

/**
 * The routes one feature adds, by where they sit: `guest` behind the guest guard (signed-out screens), `signedIn`
 * behind the signed-in guard but outside the signed-in frame, and `frame` inside the signed-in frame (paths
 * relative to "/").
 */
export interface FeatureRoutes {
  guest?: RouteObject[];
  signedIn?: RouteObject[];
  frame?: RouteObject[];
}

/** The `lazy` of a route whose element is part of the boot code but whose texts are not. */
export function namespacesOnly(namespaces: readonly Namespace[]): NonNullable<RouteObject['lazy']> {
  return async () => {
    await loadNamespaces(namespaces);
    return {};
  };
}
