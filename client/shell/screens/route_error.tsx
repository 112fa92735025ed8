// What a route shows instead of a white page when its screen throws while rendering or its code or texts fail
// to load. "Try again" loads the page again: a chunk that failed once is not fetched again by the router, and
// the stored session brings the user straight back to the same address.
import { TriangleAlert } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '../../core/kit';
import { EmptyScreen } from './empty_screen';

export function RouteError() {
  const { t } = useTranslation('common');
  return (
    <EmptyScreen
      icon={TriangleAlert}
      title={t('state.error')}
      description={t('routeError.description')}
      action={
        <Button variant="primary" onClick={() => window.location.reload()}>
          {t('routeError.retry')}
        </Button>
      }
    />
  );
}
