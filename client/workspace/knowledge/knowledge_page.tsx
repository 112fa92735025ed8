// The collections the user's role may read, as cards in the server's order.
import { useQuery } from '@tanstack/react-query';
import { Library } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { EmptyState } from '../../core/kit';
import { Card } from '../../core/kit/card/card';
import { PageHeader } from '../../core/kit/page_header/page_header';
import { collectionsQuery, type Collection } from './knowledge_api';
import { StatusBadge } from './status_badge';
import './knowledge.css';

const PLACEHOLDER_CARDS = 6;

function CollectionCard({ collection }: { collection: Collection }) {
  const { t, i18n } = useTranslation('knowledge');
  const navigate = useNavigate();
  const chunks = new Intl.NumberFormat(i18n.language).format(collection.chunk_count);
  return (
    <Card
      interactive
      className="kb-card"
      onClick={() => void navigate(`/knowledge/${encodeURIComponent(collection.id)}`)}
    >
      <span className="kb-card__top">
        <span className="kb-card__name">{collection.name}</span>
        <StatusBadge status={collection.status} />
      </span>
      <span className={collection.description ? 'kb-card__description' : 'kb-card__description is-empty'}>
        {collection.description || t('card.noDescription')}
      </span>
      <span className="kb-card__footer">
        <span>
          {collection.document_count} {t('card.docs')}
        </span>
        <span>
          {chunks} {t('card.chunks')}
        </span>
      </span>
    </Card>
  );
}

export function KnowledgePage() {
  const { t } = useTranslation('knowledge');
  const collections = useQuery(collectionsQuery());
  return (
    <section className="page-screen">
      <PageHeader title={t('title')} description={t('description')} />
      {collections.isPending ? (
        <div className="kb-grid" aria-busy="true">
          {Array.from({ length: PLACEHOLDER_CARDS }, (_, index) => (
            <div key={index} className="kb-card kb-card--placeholder" aria-hidden="true" />
          ))}
        </div>
      ) : collections.data?.length ? (
        <div className="kb-grid">
          {collections.data.map((collection) => (
            <CollectionCard key={collection.id} collection={collection} />
          ))}
        </div>
      ) : (
        <EmptyState
          icon={<Library strokeWidth={1.5} />}
          title={t('empty.title')}
          description={t('empty.description')}
        />
      )}
    </section>
  );
}
