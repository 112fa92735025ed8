// The not-found screen of the signed-in frame. Its texts are fixed English on purpose.
import { Compass } from 'lucide-react';
import { useNavigate } from 'react-router';
import { Button } from '../../core/kit';
import { EmptyScreen } from './empty_screen';

export function NotFound() {
  const navigate = useNavigate();
  return (
    <EmptyScreen
      icon={Compass}
      title="Page not found"
      description="This route does not exist in Veyrak Pro."
      action={
        <Button variant="secondary" onClick={() => void navigate('/', { replace: true })}>
          Back to chat
        </Button>
      }
    />
  );
}
