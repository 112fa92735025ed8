// A file dropped where nothing accepts it would make the web view navigate to the file; preventing the
// default action of any drag that carries data stops that, while drop areas still receive their events.

function preventFileNavigation(event: DragEvent): void {
  if (event.dataTransfer && event.dataTransfer.types.length > 0) event.preventDefault();
}

export function installDropGuards(target: Window = window): () => void {
  target.addEventListener('dragover', preventFileNavigation);
  target.addEventListener('drop', preventFileNavigation);
  return () => {
    target.removeEventListener('dragover', preventFileNavigation);
    target.removeEventListener('drop', preventFileNavigation);
  };
}
