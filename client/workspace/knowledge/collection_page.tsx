// One collection: its header from the cached list (no request of its own), the retrieval check and the read-only
// document tree.
import { useQuery } from '@tanstack/react-query';
import { Undo2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useNavigate, useParams } from 'react-router';
import { Button } from '../../core/kit';
import { PageHeader } from '../../core/kit/library_page/page_header';
import { DocumentTree } from './document_tree';
import { collectionsQuery } from './knowledge_api';
import { RetrievalCheck } from './retrieval_check';
import { StatusBadge } from './status_badge';
import './knowledge.css';

export function CollectionPage() {
  const { t } = useTranslation('knowledge');
  const navigate = useNavigate();
  const id = useParams().id ?? '';
  const collections = useQuery(collectionsQuery());
  const collection = collections.data?.find((entry) => entry.id === id);
  return (
    <section className="page-screen">
      <PageHeader
        title={
          <>
            {collection?.name ?? t('fallbackTitle')}
            {collection && <StatusBadge status={collection.status} />}
          </>
        }
        description={collection?.description || t('fallbackDescription')}
        actions={
          <Button variant="ghost" leadingIcon={<Undo2 />} onClick={() => void navigate('/knowledge')}>
            {t('allCollections')}
          </Button>
        }
      />
      <RetrievalCheck key={id} collectionId={id} name={collection?.name} />
      <DocumentTree key={`tree-${id}`} collectionId={id} />
    </section>
  );
}
