export default function ControlesPage() {
  return null;
}
