// The collections the user's role may read, as cards in the server's order.
import { useQuery } from '@tanstack/react-query';
import { Library } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { EmptyState } from '../../core/kit';
import { Card } from '../../core/kit/card/card';
import { CardGrid } from '../../core/kit/library_page/card_grid';
import { PageHeader } from '../../core/kit/library_page/page_header';
import { collectionsQuery, type Collection } from './knowledge_api';
import { StatusBadge } from './status_badge';
import './knowledge.css';

function CollectionCard({ collection }: { collection: Collection }) {
  const { t, i18n } = useTranslation('knowledge');
  const navigate = useNavigate();
  const chunks = new Intl.NumberFormat(i18n.language).format(collection.chunk_count);
  return (
    <Card
      interactive
      className="card-grid__card kb-card"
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
        <CardGrid loading />
      ) : collections.data?.length ? (
        <CardGrid>
          {collections.data.map((collection) => (
            <CollectionCard key={collection.id} collection={collection} />
          ))}
        </CardGrid>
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
