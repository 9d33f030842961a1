export default function HomeDashboard() {
  return null;
}
